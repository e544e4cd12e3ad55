#pragma once

#include <QString>

class QComboBox;

// Fills `combo` with the entries of the pick-list file DataFolder + fileName; a list of no entries leaves
// the combo box as it is.
void LoadListIntoCombo(QComboBox* combo, const QString& fileName);
