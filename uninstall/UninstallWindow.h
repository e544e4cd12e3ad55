#pragma once

#include <QWidget>

// The uninstaller's blue full-screen window behind the wizard.
class UninstallWindow : public QWidget {
    Q_OBJECT
public:
    explicit UninstallWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Minimised, the window is titled so that the task bar names the uninstallation.
    void changeEvent(QEvent* event) override;
};
