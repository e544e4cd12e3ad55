#pragma once

#include "store/ComboBoxList.h"

class QComboBox;

namespace controls {

// The item list of a Qt combo box as the postal-code look-ups fill it. The items keep the sorted order
// of the postal-code and town fields; the edit text of the box is left alone.
class ComboItems : public ComboBoxList {
public:
    explicit ComboItems(QComboBox* combo) : m_combo(combo) {}
    void clearItems() override;
    void addItem(const QString& text) override;

private:
    QComboBox* m_combo;
};

} // namespace controls
