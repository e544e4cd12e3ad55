#pragma once

#include "controls/CommandTarget.h"
#include "controls/SheetToolbar.h"
#include "transfer/AddressImport.h"
#include "transfer/ImportTempFolder.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QListWidget;
class QTableWidget;

namespace Ui {
class CDBImport;
}

// What the authority and the customer import share: the user opens an outside file (text, Access,
// dBase or Excel, as the open dialog's filter says, whatever the file's extension), whose field names
// fill the list on the right; assigns them to the fields of the address book in the list on the left
// (one source field may go to several book fields; assignments stay when another file is opened); and
// "Speichern" appends one address per source record to the book, all of them or, when anything goes
// wrong, none. The caller sets TargetPath, runs the dialog and reloads its list afterwards, whatever
// the dialog returned.
class CDBImport : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    ~CDBImport() override;

    // The address book's file: DataFolder + its name + ".MDB".
    QString TargetPath;

    // Where the records of the last opened source are: the file, or the temporary database after a
    // text import (in a private temporary folder that goes when the dialog closes), and the table there; the kind is
    // the filter index (1 text, 2 Access, 3 dBase, 4 Excel), 0 before a source was opened.
    QString sourcePath() const { return m_sourcePath; }
    QString sourceTable() const { return m_sourceTable; }
    int sourceKind() const { return m_sourceKind; }

    void onCommand(int id) override;

    void OnInitDialog();
    void OnOpenSource();
    void OnAssign();
    void OnClear();
    void OnSpeichern();
    void OnHilfe();

    // Reads the field names of the source at `path` with the reader of `kind` into `list` (which is
    // refilled only when fields were found) and notes where its records are. The number of fields, 0
    // when the user cancelled the text options, -1 when the source cannot be read (after a message).
    int ReadSourceFields(const QString& path, QListWidget* list, int kind);

    // Puts `text` (at most 255 characters) into the list: column 0 or less inserts a row at `row`, a
    // higher column sets that column of row `row`.
    static void SetListItemText(QTableWidget* list, const QString& text, int row, int column);

protected:
    struct Target {
        // The fields of the book, as list rows in this order.
        QStringList fields;
        // The open dialog's initial file name.
        QString initialName;
        QString helpPage;
    };
    CDBImport(QWidget* parent, const controls::SheetToolbarTable& toolbar, Target target);

    // An empty batch of the book's address records.
    virtual std::unique_ptr<transfer::AddressBatch> newBatch() const = 0;

    void showEvent(QShowEvent* event) override;
    // Closing removes the temporary database of a text import.
    void done(int result) override;

private:
    QList<int> selectedRows() const;
    // Field assignments of the list: book field and source field, for the rows that have one.
    QList<transfer::FieldAssignment> assignments() const;
    void showProgress(int step, int steps);

    std::unique_ptr<Ui::CDBImport> m_ui;
    Target m_target;
    QString m_sourcePath;
    QString m_sourceTable;
    int m_sourceKind = 0;
    // Whether the last opened source could be read; a failed open leaves the previous field names in the
    // list, but nothing to save from.
    bool m_sourceReady = false;
    int m_progress = -1;
    QElapsedTimer m_progressClock; // since the bar was last painted
    bool m_initialised = false;
    // While a file is read or the book written: the window system's events are handled meanwhile (the
    // dialog is shown again where another window closed over it), but the dialog is not closed.
    bool m_working = false;
    transfer::ImportTempFolder m_tempFolder;
    // What the text reader changed in the values of the source opened last.
    QSet<QPair<int, int>> m_readerCuts;
    int m_droppedValues = 0;
};
