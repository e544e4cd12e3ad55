#pragma once

#include "controls/CommandTarget.h"
#include "store/CWaffenDaten.h"

#include <QDialog>
#include <QString>
#include <initializer_list>
#include <vector>

class CMyComboBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// What the record pages share: the row position, the window's creation by the sheet, the text of any of
// their controls, and the keys that must not end a page. A page is a child dialog of its sheet; the
// sheet creates its "window" (OnInitDialog, which reads the sheet's mode once) when the sheet itself opens,
// so a sheet object that is never shown never creates its pages.
class CRecordPage : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    explicit CRecordPage(QWidget* parent = nullptr);
    ~CRecordPage() override;

    // Row position of the entry in BookPath; -1 = no row yet.
    int Position = -1;
    // The book the page reads and writes, and the mode of its sheet (0 entry, 1 removal, 2 authority
    // letter), both given by the sheet before the page's window is created.
    QString BookPath;
    int Mode = 0;

    // Creates the page's "window": limits, pick lists, locks by Mode.
    void create();
    bool hasWindow() const { return m_created; }

    // Shows the page's block of the row at Position (nothing at -1).
    virtual void LoadRecord() = 0;
    // Copies the controls into the members and, at a position other than -1, writes the block.
    virtual void SaveRecord() = 0;

    void onCommand(int id) override;
    // The page's block from its members into `row` (for a first save that writes several pages at once),
    // and the note that the book now holds them.
    void putMembers(CWaffenDaten& row) const;
    void markStored();
    // Whether a field holds what the dealer typed and the book does not hold: its text differs from what the
    // page showed when it was loaded (a preset such as today's date included) or last stored. A page without
    // a window holds nothing typed.
    bool hasUnsavedInput() const;
    // The fields' texts as they stand now are what the book holds (after a store that wrote them).
    void markShown();
    // The control that gets the focus when the sheet opens on this page: the page's first field that takes
    // the focus by Tab, so that the dealer types into the form and not into the sheet's toolbar.
    virtual QWidget* initialFocus() const;

    // The text of a line edit, combo box (its edit text) or multi-line edit.
    static QString controlText(const QWidget* control);
    static void setControlText(QWidget* control, const QString& text);

    // Field helpers shared by the record pages and the bulk removal's buyer dialog.
    // The commands the postal-code and town boxes send when they get the focus.
    static constexpr int PlzAusOrt = 5555;
    static constexpr int OrtAusPlz = 6666;
    // Limits a combo box's edit; its typed text is never added to the list.
    static void limitCombo(QComboBox* combo, int limit);
    // Keeps typing in a multi-line edit to `limit` characters as the book stores them (a line break is
    // CR LF, two characters); a longer text the program puts in is shown whole.
    static void limitPlainText(QPlainTextEdit* edit, int limit);
    // Fills the Anrede box with "Herr", "Frau" and "Firma" and selects the first.
    static void fillAnrede(QComboBox* combo);
    // The calendar for a date field: opens on the field's date when it holds exactly 10 characters,
    // else on today's UTC date; OK puts the chosen date into the field.
    static void pickDate(QLineEdit* field);
    // Postal-code completion: when the town is given and the postal code still empty, fills the postal-code
    // box with the codes of that town from plz.mdb and shows the first.
    static void completePlz(CMyComboBox* plz, CMyComboBox* ort);
    // The mirror: fills an empty town from a given postal code.
    static void completeOrt(CMyComboBox* plz, CMyComboBox* ort);

protected:
    // One text of the page's block: its field of table Waffen, the page's member and its control.
    struct Binding {
        CWaffenDaten::Field field;
        QString* member;
        QWidget* control;
    };
    // The page's block, set once by its constructor.
    void bind(std::vector<Binding> bindings) { m_bindings = std::move(bindings); }
    // The members from a row.
    void takeRow(const CWaffenDaten& row);
    // The members from a row just read, into the controls; a control in `onlyWhenSet` keeps its text when its
    // member is empty. A field that holds what the dealer typed and did not store keeps it while the book
    // still holds what the page last read there: a reload after a store that wrote nothing (a removal
    // without a buyer's name) loses nothing typed.
    void showRow(const CWaffenDaten& row, std::initializer_list<const QWidget*> onlyWhenSet = {});
    // The members from the controls.
    void takeControls();
    // Writes the members at Position with only block flag `block` (0 weapon ... 4 Temp1) set, unless they
    // are what was last read or written; either way the fields hold nothing unsaved afterwards.
    void writeMembers(int block);
    bool membersUnchanged() const;
    // The text of `field` as last read from or written to the book (empty when not known).
    QString storedValue(CWaffenDaten::Field field) const;

    virtual void OnInitDialog() = 0;
    // Enter does nothing in a page; Escape goes on to the sheet, whose close check decides.
    void keyPressEvent(QKeyEvent* event) override;

    // Reads the row at Position of the current book.
    CWaffenDaten readRow() const;

private:
    bool m_created = false;
    std::vector<Binding> m_bindings;
    // The block's texts as last read from or written to the book; empty before either.
    std::vector<QString> m_stored;
    // The controls' texts as the page last showed the book's values (presets included) or stored them.
    std::vector<QString> m_shown;
};

namespace records {
// Today's date by the system clock's UTC date, as the record pages preset their dates: "DD.MM.YYYY".
QString TodayUtcText();
// ProgramFolder + "PDB/plz.mdb", the postal-code database.
// A pick-list file into its combo box: when the file holds entries they replace the list (sorted) and the
// box's text is emptied; a file of no entries leaves the box as it is.
void LoadPickList(QComboBox* combo, const QString& fileName);
} // namespace records
