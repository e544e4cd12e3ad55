#pragma once

#include "controls/CommandTarget.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CSicherung;
}

// Backup and restore of the whole data folder. A backup goes into a new folder named after the local time
// the target was chosen ("%d_%m_%Y_%H_%M_%S") below the chosen folder, with the copy in its folder "Data".
// A restore copies such a "Data" folder back over the data folder, after a safety copy of the data folder
// into "Recover_" plus the time beside it; it replaces files but never deletes one. A copy that fails midway
// leaves the data folder as it was: a failed backup removes its unfinished folder, a failed restore
// writes the safety copy back.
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
    // Where the restore puts its safety copy: the data folder's parent + "Recover_" + TimeStamp() + "/".
    static QString SafetyCopyFolder();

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
