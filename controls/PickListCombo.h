#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// Fills `combo` with the entries of the pick-list file DataFolder + fileName; a list of no entries leaves
// the combo box as it is.
void LoadListIntoCombo(QComboBox* combo, const QString& fileName);

// Sorts pick-list entries as a German reader looks them up: without regard to case, umlauts beside their
// letters ("Ärmel" after "Arm", before "Ast").
void SortPickList(QStringList& entries);

// An editable combo box completes typed text only in a popup list, never inline: leaving the field keeps what
// was typed, and only a pick from the list puts an entry in. A click outside the open popup closes it and
// still goes where it was aimed (into the next field, which the popup may cover).
void CompleteByPopup(QComboBox* combo);
