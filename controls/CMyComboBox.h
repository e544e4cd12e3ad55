#pragma once

#include <QComboBox>
#include <QPointer>

// A combo box that tells its owner when it gains or loses the keyboard focus by posting a command of
// the owner's choice (the postal-code and town fields, whose owners then look up the matching town or
// postal code). The command is posted, so the owner handles it after the focus change is complete; it
// reaches the target through controls::CommandTarget::onCommand. An id of 0 posts nothing. Each time,
// the caret of an editable box goes to the end of its text.
//
// Owners set the target and the ids right after creating the control:
//     m_ort->setTarget(this);            // this page implements controls::CommandTarget
//     m_ort->setSetFocusCommand(6666);
class CMyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CMyComboBox(QWidget* parent = nullptr);

    // The object that receives the commands; it must implement controls::CommandTarget.
    void setTarget(QObject* target) { m_target = target; }
    QObject* target() const { return m_target; }
    // Command posted when the box gains the focus (0 = none).
    void setSetFocusCommand(int id) { m_setFocusCommand = id; }
    int setFocusCommand() const { return m_setFocusCommand; }
    // Command posted when the box loses the focus (0 = none).
    void setKillFocusCommand(int id) { m_killFocusCommand = id; }
    int killFocusCommand() const { return m_killFocusCommand; }

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool isListFocusChange(const QFocusEvent* event) const;
    void OnFocusChange(int command);

    QPointer<QObject> m_target;
    int m_setFocusCommand = 0;
    int m_killFocusCommand = 0;
    bool m_openingList = false;
};
