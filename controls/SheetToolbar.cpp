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
#include <QVariant>
#include <QWidget>

#include <algorithm>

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

// The button's text without its mnemonic.
constexpr const char* kCaptionProperty = "sheetToolbarCaption";

// The letters after "&" in the texts of `parent`'s labels, buttons, group boxes and tabs, on every page: the
// mnemonics the dialog has already given away. The buttons of `own` (the toolbar being given its letters)
// do not count.
QSet<QChar> takenMnemonics(const QWidget* parent, const QToolBar* own = nullptr) {
    QStringList texts;
    for (const QLabel* label : parent->findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (!own || !own->isAncestorOf(button))
            texts << button->text();
    }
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

// The places of `caption` that may become its mnemonic, in the order of preference: the initials of its
// words, then its other letters.
QList<qsizetype> mnemonicCandidates(const QString& caption) {
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i].isLetter() && (i == 0 || !caption[i - 1].isLetter()))
            candidates << i;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i].isLetter() && !candidates.contains(i))
            candidates << i;
    }
    return candidates;
}

// Gives every button of `toolbar` made by CreateSheetToolbar its mnemonic: a letter of its text that neither
// `taken` nor another button holds. The button with the fewest free letters chooses first, so that a long
// text does not take the one letter a short text has left; a button whose letters are all taken gets none
// (a letter shared with a caption would reach only one of the two; Tab still reaches it).
void assignMnemonics(QToolBar* toolbar, QSet<QChar> taken) {
    struct Item {
        QAction* action;
        QString caption;
        QList<qsizetype> candidates;
    };
    QList<Item> items;
    for (QAction* action : toolbar->actions()) {
        const QVariant caption = action->property(kCaptionProperty);
        if (caption.isValid())
            items.append({action, caption.toString(), mnemonicCandidates(caption.toString())});
    }
    const auto freeCount = [&taken](const Item& item) {
        return std::count_if(item.candidates.begin(), item.candidates.end(),
                             [&](qsizetype i) { return !taken.contains(item.caption[i].toLower()); });
    };
    while (!items.isEmpty()) {
        qsizetype next = 0;
        for (qsizetype k = 1; k < items.size(); ++k) {
            if (freeCount(items[k]) < freeCount(items[next]))
                next = k;
        }
        const Item item = items.takeAt(next);
        QString text = item.caption;
        for (qsizetype i : item.candidates) {
            if (!taken.contains(text[i].toLower())) {
                taken.insert(text[i].toLower());
                text.insert(i, u'&');
                break;
            }
        }
        item.action->setIconText(text);
    }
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
    const QSet<QChar> taken = takenMnemonics(parent);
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
        // Alt and the underlined letter presses a button (assignMnemonics), F1 presses "Hilfe".
        action->setProperty(kCaptionProperty, text);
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

    assignMnemonics(toolbar, taken);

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

void RenewToolbarMnemonics(QToolBar* toolbar) {
    QWidget* parent = toolbar ? toolbar->parentWidget() : nullptr;
    if (parent)
        assignMnemonics(toolbar, takenMnemonics(parent, toolbar));
}

} // namespace controls
