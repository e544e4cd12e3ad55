#pragma once

#include <QString>

class CMyComboBox;
class QKeyEvent;

// What the address fields of every dialog share: the key that must not end a page and the completion of
// postal code and town from each other.
namespace controls {

// Return or the keypad's Enter without other modifiers: the key that would end a dialog.
bool IsEnterKey(const QKeyEvent* event);
// For a dialog whose Enter does nothing: takes an Enter key press (accepted, so that no default button and
// no parent dialog sees it) and says so; any other key is left to the caller.
bool SwallowEnter(QKeyEvent* event);

// ProgramFolder + "PDB/plz.mdb".
QString PlzDatabasePath();
// When the town box holds text and the postcode box is empty: the postcodes of that town from plz.mdb into
// the postcode box's list, the first one as its text (whole, whatever the box's input limit), the focus and
// the caret at its end. Nothing found: both boxes stay as they are.
void CompletePlz(CMyComboBox* plz, CMyComboBox* ort);
// The mirror: an empty town box filled from the postcode.
void CompleteOrt(CMyComboBox* plz, CMyComboBox* ort);

} // namespace controls
