#include "controls/CMyComboBox.h"

#include "controls/CommandTarget.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {}

bool CMyComboBox::isListFocusChange(const QFocusEvent* event) const {
    // Opening and closing the drop-down list keeps the focus in the box as far as the owner is concerned;
    // the list takes the keyboard focus while it is open.
    return event->reason() == Qt::PopupFocusReason || m_openingList || view()->isVisible();
}

void CMyComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (!isListFocusChange(event))
        OnFocusChange(m_setFocusCommand);
}

void CMyComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (!isListFocusChange(event))
        OnFocusChange(m_killFocusCommand);
}

void CMyComboBox::showPopup() {
    m_openingList = true;
    QComboBox::showPopup();
    m_openingList = false;
}

void CMyComboBox::OnFocusChange(int command) {
    if (command != 0) {
        if (!m_target)
            return;
        controls::PostCommand(m_target, command);
    }
    // The caret to the end of the text. A box without an edit field is left alone: End would select
    // its last item.
    if (QLineEdit* edit = lineEdit())
        edit->end(false);
}
