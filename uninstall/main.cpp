#include <QApplication>
#include <QWidget>

// The uninstallation wizard; for now its window only.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Deinstallation"));
    window.resize(480, 360);
    window.show();
    return app.exec();
}
