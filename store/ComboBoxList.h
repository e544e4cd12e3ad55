#pragma once

#include <QString>

// The item list of a combo box, as the postal-code look-ups fill it; the widget layer implements it.
class ComboBoxList {
public:
    virtual ~ComboBoxList() = default;
    virtual void clearItems() = 0;
    virtual void addItem(const QString& text) = 0;
};
