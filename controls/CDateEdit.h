#pragma once

#include "controls/CDateBehavior.h"

#include <QLineEdit>
#include <QLocale>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

// The masked date field of the dialogs: a date between 01.01.1900 and 31.12.9998, always written
// DD.MM.YYYY. The books hold German dates, so the desktop's locale never changes the separator or the
// order of the parts (a month-first field would read a stored date wrongly and write it back so).
//
// Every typed digit is checked against the dates that can still be reached; separators and leading zeros
// are inserted by the field; a typed character that the field refuses (a letter, a digit no date can have
// there) makes it refuse every character typed after it too, until the dealer does anything but type one
// (Backspace, an arrow key, a click, leaving the field), so that the digits after a refused one never
// make another date of what was typed (3.13.2026 stays 03.1, which a save refuses as incomplete); typing over a
// selection that reaches the end of the text (a preset date selected as a whole) starts the date afresh from the
// selection's start, as in a field that holds only what stands before it; Up and Down step the part under the caret;
// Backspace in the middle of the text only moves the caret and Delete in the middle does nothing. A text that is set
// (setText, also through the base class or a property) becomes a complete date within the range: an empty text stays
// empty and a text without any date becomes today's local date. A pasted or dropped text is taken only as
// the date it is (see CDateBehavior::PastedDate); any other text leaves the field as it was, with a
// message. Cutting and leaving the field check nothing. Edits made by typing or pasting are undoable.
//
// Dialogs construct it (or promote a QLineEdit to it in Designer), may limit its length and read and
// write its text; everything else happens inside.
class CDateEdit : public QLineEdit {
    Q_OBJECT
public:
    // Day before month, "." between the parts, whatever the locale.
    explicit CDateEdit(QWidget* parent = nullptr);
    // Separator and part order of `locale` (for the rules' own tests and other layouts).
    explicit CDateEdit(const QLocale& locale, QWidget* parent = nullptr);

    const CDateBehavior& behavior() const { return m_rules; }

    // Sets the text corrected to GetValidText (hides QLineEdit::setText; setting it through the base
    // class is corrected as well).
    void setText(const QString& text);
    // Shows a stored text as it stands, without correction: a stored text that is no complete date is
    // written back unchanged unless the dealer edits it.
    void showStored(const QString& text);
    // The corrected form of the current text.
    QString GetValidText() const { return m_rules.GetValidText(text()); }
    int GetDay() const { return m_rules.GetDay(text()); }
    int GetMonth() const { return m_rules.GetMonth(text()); }
    int GetYear() const { return m_rules.GetYear(text()); }
    bool IsValid() const { return m_rules.IsValid(text()); }
    // Whether the dealer typed, pasted or cut the text into something that is not a complete date. Leaving
    // the field keeps such a text unchanged; a save refuses it (see CheckTypedDates). A text set by the
    // program or shown as stored is never called incomplete until the dealer edits it.
    bool isTypedIncomplete() const { return m_typed && !text().isEmpty() && !IsValid(); }

    // Which entry of QLineEdit's standard context menu `action` is; the field routes cut, paste and
    // delete of its menu through its own rules.
    enum class StandardAction { Cut, Paste, Delete, Other };
    static StandardAction standardAction(const QAction* action);

public slots:
    // Copies a non-empty selection to the clipboard and removes it; no correction follows.
    void cut();
    // Pastes the clipboard's text as a whole date (see pasteText).
    void paste();
    // Removes a non-empty selection by the rules of the Delete key (only a selection reaching the end).
    void deleteSelection();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The middle button pastes the selection's text by the rules of paste.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Selection {
        int anchor = 0;
        int cursor = 0;
    };
    class Busy;

    // Puts `pasted` into the field when it is a whole date, or when the field's text with the selection
    // replaced by it is one (a year pasted over the selected year); it then stands as the field writes it,
    // the caret at its end. Any other text changes nothing and is refused audibly, with a message when
    // `tell` (not in the middle of a drop). False: refused.
    bool pasteText(const QString& pasted, bool tell = true);
    // A key press by the field's rules.
    void OnKey(QKeyEvent* event);
    // A typed character: over a selection that reaches the end of the text it replaces the selection,
    // otherwise it goes to OnChar at the selection's start.
    void OnTyped(QChar c);
    // The character by the field's rules; false: refused, the field as it was.
    bool OnTypedChar(QChar c);
    bool OnChar(QChar c);
    // Whether the key press `event` is anything but a typed character (a key that only shifts one aside).
    static bool endsRefusing(const QKeyEvent* event);
    // Whether `candidate` (the text a typed digit would make) holds a day and a month that no year of
    // the range, or not the year already typed, has; such a digit is refused.
    bool impossible(const QString& candidate) const;
    // Refuses a typed character audibly.
    void refuse();
    // The same, as the result of OnChar.
    bool refused();
    void OnBackspace(QKeyEvent* event);
    void OnDelete();
    void OnStep(int delta);
    void SetDay(int day);
    void SetMonth(int month);
    void SetYear(int year);
    bool AdjustDay();
    void AdjustMonth();

    // Replaces `count` characters at `pos` with `replacement` as one undoable edit.
    void write(int pos, int count, const QString& replacement);
    void select(int pos, int count);
    int selStart() const;
    Selection saveSelection() const;
    void restoreSelection(const Selection& selection);
    void correctOutsideChange();

    CDateBehavior m_rules;
    int m_busy = 0;
    // The text was last changed by the dealer's editing, not by the program.
    bool m_typed = false;
    // A typed character was refused: the characters typed after it are refused as well.
    bool m_refusing = false;
};

namespace controls {
// The first enabled date field inside `within` (itself included) whose typed text is incomplete, or nullptr.
CDateEdit* IncompleteTypedDate(QWidget* within);
// Tells the dealer that the date in `field` is incomplete, naming the field by its label, and puts the
// focus there.
void ReportIncompleteDate(CDateEdit* field);
// Tells the dealer that `pasted` is no date that `field` can take, so the field stays as it was.
void ReportRefusedPaste(CDateEdit* field, const QString& pasted);
// Both: false (after the message) when a date field inside `within` holds an incomplete typed date.
bool CheckTypedDates(QWidget* within);
} // namespace controls
