#pragma once

#include "controls/CommandTarget.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CSicherung;
}

// Backup and restore of the whole data folder. A backup goes into a new folder named after the local time
// the target was chosen ("%d_%m_%Y_%H_%M_%S") below the chosen folder, with the copy in its folder "Data";
// a backup that fails midway removes its unfinished folder. A restore builds the restored folder beside
// the data folder and swaps the two (DataFolderRestore.h): the data folder as it was becomes the safety
// copy "Recover_" plus the time beside it, and files that the backup does not hold stay.
class CSicherung : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    explicit CSicherung(QWidget* parent = nullptr);
    ~CSicherung() override;

    void onCommand(int id) override;
    void OnSicherungsVerzeichnisWaehlen();
    void OnWiederherstellenVerzeichnisWaehlen();
    void OnBackup();
    void OnRestore();
    void OnHilfe();

    // The local time of the clock as the backup folders are named: "15_12_2026_10_00_05".
    static QString TimeStamp();

private:
    // Sets the wait cursor and the progress bar's range; step() advances the bar; finish() restores the
    // cursor and, unless the work succeeded, puts the bar back to 0.
    void begin(int steps);
    void step();
    void finish(bool succeeded);
    void message(const QString& text);

    std::unique_ptr<Ui::CSicherung> m_ui;
    bool m_busy = false;
};
