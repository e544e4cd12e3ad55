#pragma once

#include <QApplication>

class CDaoException;

// A database error that no dialog catches ends the command that raised it, never the program: the
// engine's text is shown and the event loop goes on.
void ReportDaoException(const CDaoException& error);

// The register program's QApplication: every event is delivered inside the error report above, so an
// error raised in any command handler (in the main window or inside a modal dialog's own loop) is reported.
class CKorvalistoApplication : public QApplication {
    Q_OBJECT
public:
    CKorvalistoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
