#include "controls/PickListCombo.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "base/Settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QMouseEvent>
#include <QPointer>

void SortPickList(QStringList& entries) {
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void LoadListIntoCombo(QComboBox* combo, const QString& fileName) {
    const QStringList entries = ReadPickList(fileName);
    if (entries.isEmpty() || !combo)
        return;
    combo->clear();
    combo->addItems(entries);
}

namespace {

// Passes a click outside the completion popup's entries on to where it was aimed. The completer closes its
// popup on a click beside it and swallows it, so a click into the next field (which the popup may cover) would
// only close the popup and leave the focus, and the typing after it, in the combo box. A click on the popup's
// frame, or on the strip of its viewport below its last entry, picks nothing and would leave the popup open;
// both lie over the next field, so they count as clicks beside it too.
class PopupClickThrough : public QObject {
public:
    PopupClickThrough(QAbstractItemView* popup, QComboBox* combo) : QObject(popup), m_popup(popup), m_combo(combo) {
        popup->installEventFilter(this);
        popup->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only a press is looked at: the popup's other events include those of its destruction, when it is no
        // longer a view.
        if (event->type() != QEvent::MouseButtonPress || !m_popup || !m_combo)
            return false;
        if (watched != m_popup && watched != m_popup->viewport())
            return false;
        auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (!besideEntries(global))
            return false;
        m_popup->hide();
        QWidget* target = QApplication::widgetAt(global);
        if (!target || target->window() != m_combo->window() || !target->isEnabled())
            return true;
        // The focus goes as a click gives it: to the first widget from the target up that takes it by click.
        for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        // Then the press itself, so that the caret lands where the dealer clicked or the button goes down;
        // the release that follows reaches the target on its own.
        QMouseEvent forwarded(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, press->button(),
                              press->buttons(), press->modifiers());
        QCoreApplication::sendEvent(target, &forwarded);
        return true;
    }

private:
    // Whether a press at `global` hits none of the popup's entries nor its scroll bars.
    bool besideEntries(const QPoint& global) const {
        if (!m_popup->rect().contains(m_popup->mapFromGlobal(global)))
            return true;
        QWidget* viewport = m_popup->viewport();
        const QPoint inViewport = viewport->mapFromGlobal(global);
        if (viewport->rect().contains(inViewport))
            return !m_popup->indexAt(inViewport).isValid();
        // Outside the viewport inside the popup: its frame, unless a scroll bar or a corner widget is there.
        const QWidget* child = m_popup->childAt(m_popup->mapFromGlobal(global));
        return !child || child == viewport;
    }

    QPointer<QAbstractItemView> m_popup;
    QPointer<QComboBox> m_combo;
};

// Marks a popup that passes its outside clicks on already.
constexpr const char* kClickThrough = "pickListClickThrough";

} // namespace

void CompleteByPopup(QComboBox* combo) {
    if (!combo || !combo->completer())
        return;
    QCompleter* completer = combo->completer();
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // Installed after the completer's own filter, so it sees the click first.
    QAbstractItemView* popup = completer->popup();
    if (popup && !popup->property(kClickThrough).toBool()) {
        popup->setProperty(kClickThrough, true);
        new PopupClickThrough(popup, combo);
    }
}
