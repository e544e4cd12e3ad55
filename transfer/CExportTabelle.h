#pragma once

#include "controls/CommandTarget.h"
#include "controls/SheetToolbar.h"
#include "store/Passwords.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CExportTabelle;
}

// What the export dialogs share: choose a file ("&Dateinamen wählen", 1269), then write the whole table
// into it ("&Daten  Exportieren", 1270) with progress bar 1088, and report "Daten wurden gespeichert!" or
// "Daten konnten nicht gespeichert werden!". The three dialogs differ only in the points of their
// ExportKind.
class CExportTabelle : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    // The differences between the authority book's, the customer book's and the register's export.
    struct ExportKind {
        int objectNameId; // the dialog template's number, for the objectName "id" + number
        int captionId;    // the dialog's caption (a string number)
        bool exportButtonCapital;
        bool addressBook; // the file is DataFolder + BookName + ".MDB"; else CurrentBookPath
        store::PasswordRole role;
        const char* table; // UTF-8
        int firstField;
        int lastField; // -1: to the last field
        bool blankControls;
        const char* helpPage;
        const controls::SheetToolbarTable& toolbar;
    };

    ~CExportTabelle() override;

    // The address book's name without extension ("Adresse_Behörde", "Adresse_Kunde"); the register export
    // does not use it.
    QString BookName;

    void onCommand(int id) override;
    void OnDateinamenWaehlen();
    void OnDatenExportieren();
    void OnHilfe();

    // The database file that the export reads.
    QString databasePath() const;

protected:
    CExportTabelle(QWidget* parent, const ExportKind& kind);

private:
    // Shows the outcome of one export; true when the file was written.
    bool reportOutcome(int status, const QString& engineText, const QString& path);

    const ExportKind& m_kind;
    std::unique_ptr<Ui::CExportTabelle> m_ui;
};
