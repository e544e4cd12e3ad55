#pragma once

#include "controls/CommandTarget.h"
#include "controls/SheetToolbar.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QTableWidget;

// One list column of an address book after the hidden position column: its heading (a string number),
// its width in pixels and, for short fields, a sample of their texts. The column is made wide enough for
// its heading and its sample in the dialog's font.
struct AddressColumn {
    int headingId = 0;
    int width = 0;
    const char* sample = nullptr;
};

// What the authority and the customer address book share: a modal picker over the single table of
// the book's file DataFolder + DatabaseName + ".MDB". The list shows every row in table order, with its
// 0-based position in the hidden column 0, so that "Bearbeiten" and "Löschen" address the right row also
// after a sort. A click on a column header sorts by that column, ascending first, then alternating; each
// column keeps its own direction while the dialog object lives. "Übernehmen" (also Enter) fills the
// result members and ends with OK; "Neu" and "Bearbeiten" (also a double click) run the entry form and
// refill the list after its OK; "Löschen" deletes the selected row without a question.
//
// The file is created when it is missing and the list filled when the dialog is first shown, so the caller
// sets DatabaseName between construction and exec().
class CAdressBuch : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    ~CAdressBuch() override;

    // The book's name without extension ("Adresse_Behörde", "Adresse_Kunde").
    QString DatabaseName;

    // DataFolder + DatabaseName + ".MDB".
    QString path() const;
    QTableWidget* list() const { return m_list; }
    // Whether the next sort of `column` is descending.
    bool sortDescending(int column) const;

    void onCommand(int id) override;

    void OnInitDialog();
    void FillList();
    void OnColumnClick(int column);
    void OnUebernehmen();
    void OnNeu();
    void OnBearbeiten();
    void OnLoeschen();
    void OnDblclkList();
    void OnHilfe();
    // Runs the book's import dialog on the book's file, then refills the list whatever it returned.
    void OnImport();

protected:
    struct BookSetup {
        const controls::SheetToolbarTable& toolbar;
        int deleteCommand;
        QString helpPage;
        std::vector<AddressColumn> columns;
    };
    explicit CAdressBuch(QWidget* parent);
    // Called by the derived constructor after its setupUi: columns, toolbar, list signals.
    void attach(QTableWidget* list, const BookSetup& book);

    // The record operations of the book, texts in list-column order (columns 1 to N).
    virtual void createDatabase(const QString& path) = 0;
    // Every row of the book in natural order (the list position of a row is its table position).
    virtual QList<QStringList> readAll(const QString& path) = 0;
    virtual void deleteRow(const QString& path, int position) = 0;
    // Runs the entry form on row `position` (-1: a new row) with `texts`; true when it ended with OK.
    virtual bool runEntryForm(int position, const QStringList& texts) = 0;
    // Sets the result members to `texts`; an empty list empties them.
    virtual void setResults(const QStringList& texts) = 0;
    // Runs the book's import dialog with the book's file as its target.
    virtual void runImport(const QString& path) = 0;
    // "Export": the book's export dialog over this one.
    virtual void runExport() = 0;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The selected list row, -1 for none (after message 2002).
    int selectedRow();
    int positionOf(int row) const;
    QStringList textsOf(int row) const;

    QTableWidget* m_list = nullptr;
    int m_deleteCommand = 0;
    QString m_helpPage;
    int m_columnCount = 0;
    std::vector<bool> m_descending;
    bool m_initialised = false;
};
