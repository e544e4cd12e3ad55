#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CAboutDlg;
}

// Copies the program's file version (as the build stamps it) into `out`; returns non-zero on success and
// 0, leaving `out` unchanged, when the program carries no version.
int ReadFileVersion(QString& out);

// "Info über ...": the program's name and version.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    void OnInitDialog();

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
