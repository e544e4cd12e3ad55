#include "controls/SheetToolbar.h"

#include "controls/CommandTarget.h"
#include "controls/ToolbarBitmaps.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

namespace controls {
namespace {

// Keeps the dialog at least as wide as its whole toolbar: a layout counts the height of its menu-bar
// widget but not its width, and a toolbar cut short would hide buttons behind an extension arrow.
class ToolbarWidthKeeper : public QObject {
public:
    ToolbarWidthKeeper(QWidget* parent, QToolBar* toolbar) : QObject(toolbar), m_parent(parent), m_toolbar(toolbar) {
        parent->installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_parent && event->type() == QEvent::LayoutRequest)
            update();
        return false;
    }

private:
    void update() {
        QLayout* layout = m_parent->layout();
        const int content = layout ? layout->totalMinimumSize().width() : 0;
        const int width = std::max(content, m_toolbar->sizeHint().width());
        if (m_parent->minimumWidth() != width)
            m_parent->setMinimumWidth(width);
    }

    QWidget* m_parent;
    QToolBar* m_toolbar;
};

// The picture of "Hilfe" is the question mark, the third picture of every toolbar bitmap.
constexpr int kHelpPicture = 2;

// The letters after "&" in the texts of `parent`'s labels, buttons, group boxes and tabs: the mnemonics
// the dialog has already given away.
QSet<QChar> takenMnemonics(const QWidget* parent) {
    QStringList texts;
    for (const QLabel* label : parent->findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : parent->findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* box : parent->findChildren<QGroupBox*>())
        texts << box->title();
    for (const QTabWidget* tabs : parent->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    }
    QSet<QChar> taken;
    for (const QString& text : std::as_const(texts)) {
        for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2)) {
            if (text[i + 1] != u'&')
                taken.insert(text[i + 1].toLower());
        }
    }
    return taken;
}

// `caption` with "&" before the letter that becomes its mnemonic: the first free initial of its words,
// else its first free letter; when every letter is taken, the first one (Alt then goes from one to the other).
QString withMnemonic(const QString& caption, QSet<QChar>& taken) {
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i].isLetter() && (i == 0 || !caption[i - 1].isLetter()))
            candidates << i;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i].isLetter() && !candidates.contains(i))
            candidates << i;
    }
    if (candidates.isEmpty())
        return caption;
    qsizetype chosen = candidates.first();
    for (qsizetype i : std::as_const(candidates)) {
        if (!taken.contains(caption[i].toLower())) {
            chosen = i;
            break;
        }
    }
    taken.insert(caption[chosen].toLower());
    QString text = caption;
    text.insert(chosen, u'&');
    return text;
}

} // namespace

QToolBar* CreateSheetToolbar(QWidget* parent, const SheetToolbarTable& table) {
    if (!parent || ToolbarBitmapPictureCount(table.bitmapId) == 0)
        return nullptr;
    const QStringList texts = resources::LoadStringList(table.stringId);

    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("id%1").arg(table.toolbarId));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(ToolbarPictureWidth, ToolbarPictureHeight));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QPointer<QWidget> target(parent);
    QSet<QChar> taken = takenMnemonics(parent);
    for (const SheetToolbarButton& button : table.buttons) {
        if (button.separator) {
            toolbar->addSeparator();
            continue;
        }
        QIcon icon;
        for (qreal ratio : {1.0, 2.0}) {
            const QImage picture = ToolbarPicture(table.bitmapId, button.picture, ratio);
            if (!picture.isNull())
                icon.addPixmap(QPixmap::fromImage(picture));
        }
        const QString text = texts.value(button.text);
        QAction* action = toolbar->addAction(icon, text);
        action->setToolTip(text);
        action->setData(button.command);
        action->setObjectName(QStringLiteral("id%1").arg(button.command));
        // The keyboard reaches every button: Tab goes through the toolbar after the dialog's own controls,
        // Alt and the underlined letter presses a button, F1 presses "Hilfe".
        action->setIconText(withMnemonic(text, taken));
        if (button.picture == kHelpPicture) {
            action->setShortcut(QKeySequence(Qt::Key_F1));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (QWidget* widget = toolbar->widgetForAction(action)) {
            widget->setObjectName(action->objectName());
            widget->setFocusPolicy(Qt::TabFocus);
        }
        const int command = button.command;
        QObject::connect(action, &QAction::triggered, parent, [target, command]() { SendCommand(target, command); });
    }

    if (QLayout* layout = parent->layout()) {
        layout->setMenuBar(toolbar);
        new ToolbarWidthKeeper(parent, toolbar);
    } else {
        toolbar->move(0, 0);
        toolbar->resize(std::max(parent->width(), toolbar->sizeHint().width()), toolbar->sizeHint().height());
    }
    toolbar->show();
    return toolbar;
}

} // namespace controls
