#pragma once

#include <QWidget>

class CMainFrame;
class QComboBox;
class QPushButton;

// Dialog bar 128 of the main window: the push buttons 32771 "Waffen Eintragung" and 1032 "Waffen
// Austragung" with their icons, and the year-book selector, combo box 1071 with the books of the year
// catalogue in sorted order. The selector decides which book is current (CurrentBookName,
// CurrentBookPath).
class CToolbarDialog : public QWidget {
    Q_OBJECT
public:
    explicit CToolbarDialog(QWidget* parent = nullptr);

    // Builds the bar for `frame`, fills the selector from the catalogue ProgramFolder + "Korvalisto.mdb",
    // selects the book stored as [Korvalisto] "Jahr" (item 0 when it is not listed; when the settings name
    // none, the book of the current year, else "Korvalisto 2006") and creates that book's database when it
    // is missing, without asking. Nothing is written to the settings. A database error of the catalogue is reported and
    // leaves the selector with the books read so far. Returns true.
    bool Create(CMainFrame* frame);

    // The user chose an item of the selector.
    void OnSelchangeJahr();

    QComboBox* combo() const { return m_jahr; }

private:
    void fillSelector();
    // The item to start on (the selector holds at least one): the book the settings name, item 0 when it is
    // not listed. Settings that name none take the first book whose name holds the current year (UTC, as
    // the register's dates) as a word, such as "Korvalisto 2026"; without one the settings' default.
    int startItem() const;
    void takeSelectedBook();
    // Inserts `name` at its place in the selector's order (case-insensitive, German).
    void insertSorted(const QString& name);

    CMainFrame* m_frame = nullptr;
    QComboBox* m_jahr = nullptr;
    QPushButton* m_eintragung = nullptr;
    QPushButton* m_austragung = nullptr;
};
