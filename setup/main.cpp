#include <QApplication>
#include <QWidget>

// The installation wizard; for now its window only.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Setup"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
