#pragma once

#include <QDialog>

class QLineEdit;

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
    void accept() override;
    void reject() override;

private:
    void browse();

    QLineEdit* m_edit;
    QString m_saved;
};
