#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TargetFolderDialog;
}

// The checks of a typed target folder, in the order they are made.
enum class FolderCheck {
    Ok,
    Refused,       // too short, too long or not an absolute path: a beep
    WindowsFolder, // inside the Windows folder
    Wildcard,      // contains "*"
    BadCharacter,  // contains "?" or "."
};

// Checks `typed` as a target folder; `result` gets the folder with every blank replaced by "_".
FolderCheck CheckTargetFolder(const QString& typed, QString& result);

// Dialog 317: the target folder typed or browsed; OK checks it, Cancel keeps the folder as it was.
class TargetFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TargetFolderDialog(QWidget* parent = nullptr);
    ~TargetFolderDialog() override;
    void accept() override;
    void reject() override;

private:
    void browse();

    std::unique_ptr<Ui::TargetFolderDialog> m_ui;
    QString m_saved;
};
