#include "tests/support/ModalGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <string>

namespace modalguard {
namespace {

struct Entry {
    std::function<bool(QWidget*)> matches;
    std::string function;
    std::string dataTag;
};

std::string currentFunction() {
    const char* name = QTest::currentTestFunction();
    return name ? name : "";
}

std::string currentDataTag() {
    const char* tag = QTest::currentDataTag();
    return tag ? tag : "";
}

QMap<int, Entry>& entries() {
    static QMap<int, Entry> all;
    return all;
}

bool inScope(const Entry& entry) {
    return entry.function == currentFunction() && entry.dataTag == currentDataTag();
}

// Past this many unexpected windows the program ends rather than loop on a window that the code under test
// opens again and again.
int unexpected = 0;

class ShowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(object);
        // A progress dialog is modal but does not wait: the work it shows goes on beside it.
        if (!window->isWindow() || !window->isModal() || qobject_cast<QProgressDialog*>(window))
            return false;
        for (const Entry& entry : entries()) {
            if (inScope(entry) && entry.matches(window))
                return false;
        }
        const QString message = QStringLiteral("unexpected modal window: ") + Describe(window);
        QPointer<QWidget> shown(window);
        // Closed once its own event loop runs: a dialog closed while it is being shown would leave exec()
        // waiting for ever.
        QTimer::singleShot(0, qApp, [shown]() {
            if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                dialog->reject();
            else if (shown)
                shown->close();
        });
        Fail(message);
        if (++unexpected > 20)
            qFatal("%s", "too many unexpected modal windows");
        return false;
    }
};

} // namespace

int Claim(std::function<bool(QWidget*)> matches) {
    static int next = 0;
    entries().insert(++next, Entry{std::move(matches), currentFunction(), currentDataTag()});
    return next;
}

void Release(int claim) {
    entries().remove(claim);
}

bool InScope(int claim) {
    const auto it = entries().constFind(claim);
    return it != entries().constEnd() && inScope(*it);
}

void Fail(const QString& message) {
    if (!QTest::currentTestFunction())
        qFatal("%s", qPrintable(message));
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

QString Describe(QWidget* window) {
    QStringList texts;
    for (auto* label : window->findChildren<QLabel*>()) {
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            texts << label->text();
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            texts << "[" + button->text() + "]";
    }
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromUtf8(window->metaObject()->className()), window->windowTitle(), texts.join(" | "));
}

void Install() {
    QCoreApplication::instance()->installEventFilter(new ShowWatch(QCoreApplication::instance()));
}

} // namespace modalguard
