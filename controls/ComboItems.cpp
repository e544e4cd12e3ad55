#include "controls/ComboItems.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace controls {

namespace {

// Clearing or filling the list must not change what the user typed into the box.
class KeepEditText {
public:
    explicit KeepEditText(QComboBox* combo) : m_combo(combo), m_text(combo->currentText()) {}
    ~KeepEditText() {
        if (m_combo->isEditable() && m_combo->currentText() != m_text)
            m_combo->setEditText(m_text);
    }

private:
    QComboBox* m_combo;
    QString m_text;
};

} // namespace

void ComboItems::clearItems() {
    KeepEditText keep(m_combo);
    const QSignalBlocker block(m_combo);
    m_combo->clear();
}

void ComboItems::addItem(const QString& text) {
    KeepEditText keep(m_combo);
    const QSignalBlocker block(m_combo);
    int at = 0;
    while (at < m_combo->count() && QString::compare(m_combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    m_combo->insertItem(at, text);
    m_combo->setCurrentIndex(-1);
}

} // namespace controls
