#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CDaten_Verzeichnis;
}

// Chooses the folder that holds the data. A folder without data can be filled with a copy of the template
// folder ProgramFolder + "DATA/"; existing files are never overwritten. OK means the folder has been
// stored in inst.ini and in DataFolder.
class CDaten_Verzeichnis : public QDialog {
    Q_OBJECT
public:
    explicit CDaten_Verzeichnis(QWidget* parent = nullptr);
    ~CDaten_Verzeichnis() override;

    void OnInitDialog();
    void OnDurchsuchen();
    void OnUebernehmen();

    // The number of entries below `folder` ("." and ".." included), which sizes the progress bar.
    static int CountFiles(const QString& folder);
    // Copies the tree `source` into `target` (ending with "/") without overwriting; one progress step per
    // file and folder. Returns whether every file and folder could be copied.
    bool CopyDirectory(const QString& source, const QString& target);

private:
    void step();

    std::unique_ptr<Ui::CDaten_Verzeichnis> m_ui;
};
