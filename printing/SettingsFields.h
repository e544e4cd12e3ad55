#pragma once

#include <QDate>
#include <QString>

class QComboBox;
class QPlainTextEdit;

// Field helpers of the settings sheet's pages: input limits, texts with the CR LF line ends the database
// keeps and the calendar's start date (Enter and the postal-code completion are controls/AddressFields).
namespace printing::settings {

// A multi-line text's length as the files store it: each line break is CR LF, two characters.
int StoredLength(const QString& text);

// Keeps a multi-line edit to `limit` characters as the files store them (StoredLength: a line break counts
// two): what goes beyond is cut where it was typed or pasted.
void LimitPlainText(QPlainTextEdit* edit, int limit);
// Limits the edit of a combo box; its typed text never becomes an item of the list.
void LimitCombo(QComboBox* combo, int limit);

// A multi-line edit's text with CR LF line ends, and the reverse.
QString PlainText(const QPlainTextEdit* edit);
void SetPlainText(QPlainTextEdit* edit, const QString& text);
// A stored text into a limited edit: shown whole, as the input limit is only for what is typed, so that a
// text stored longer is not cut by the next save.
void ShowStoredText(QPlainTextEdit* edit, const QString& text);

// The day the calendar opens on for a date field's text: the date in it when it is exactly 10 characters
// of the form DD.MM.YYYY and a day the calendar can show, else today's UTC date.
QDate CalendarStart(const QString& text);

} // namespace printing::settings
