#include "controls/CMyComboBox.h"

#include "controls/CommandTarget.h"

#include <QFocusEvent>
#include <QLineEdit>

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {}

void CMyComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Opening and closing the drop-down list keeps the focus in the box as far as the owner is concerned.
    if (event->reason() != Qt::PopupFocusReason)
        OnFocusChange(m_setFocusCommand);
}

void CMyComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        OnFocusChange(m_killFocusCommand);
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
