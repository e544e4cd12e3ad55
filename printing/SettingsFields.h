#pragma once

#include <QDate>
#include <QString>

class CMyComboBox;
class QComboBox;
class QKeyEvent;
class QPlainTextEdit;

// Field helpers of the settings sheet's pages: the keys that must not end a page, input limits, texts with
// the CR LF line ends the database keeps, the postal-code completion and the calendar's start date.
namespace printing::settings {

// Return or the keypad's Enter without other modifiers: the key that would end a dialog.
bool IsEnterKey(const QKeyEvent* event);

// Keeps a multi-line edit to `limit` characters: what goes beyond is cut where it was typed or pasted.
void LimitPlainText(QPlainTextEdit* edit, int limit);
// Limits the edit of a combo box; its typed text never becomes an item of the list.
void LimitCombo(QComboBox* combo, int limit);

// A multi-line edit's text with CR LF line ends, and the reverse.
QString PlainText(const QPlainTextEdit* edit);
void SetPlainText(QPlainTextEdit* edit, const QString& text);
// A stored text into a limited edit: shown whole, as the input limit is only for what is typed, so that a
// text stored longer is not cut by the next save.
void ShowStoredText(QPlainTextEdit* edit, const QString& text);

// ProgramFolder + "PDB/plz.mdb".
QString PlzDatabasePath();
// When the town box holds text and the postcode box is empty: the postcodes of that town from plz.mdb into
// the postcode box's list, the first one as its text, the focus and the caret at its end. Nothing found:
// both boxes stay as they are.
void CompletePlz(CMyComboBox* plz, CMyComboBox* ort);
// The mirror: an empty town box filled from the postcode.
void CompleteOrt(CMyComboBox* plz, CMyComboBox* ort);

// The day the calendar opens on for a date field's text: the date in it when it is exactly 10 characters
// of the form DD.MM.YYYY and a day the calendar can show, else today's UTC date.
QDate CalendarStart(const QString& text);

} // namespace printing::settings
