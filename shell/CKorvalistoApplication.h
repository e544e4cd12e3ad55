#pragma once

#include <QApplication>

// The register program's QApplication: every event is delivered inside the error report, so a database
// error raised in an event handler (a paint, a key press) ends that event, never the program. Commands
// catch their own errors before they could reach Qt's signal delivery.
class CKorvalistoApplication : public QApplication {
    Q_OBJECT
public:
    CKorvalistoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
