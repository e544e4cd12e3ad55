#pragma once

#include "platform/dao/IsolatedRead.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// What the user sees while an Access or Excel file is read in its child process: the wait cursor at
// once, and when the read takes longer than a moment a small window that names the file, with
// "Abbrechen", which stops the read (it then raises 3059). Lives for the reads of one step.
class SourceReadWatch {
public:
    SourceReadWatch(QWidget* parent, const QString& path);
    ~SourceReadWatch();
    SourceReadWatch(const SourceReadWatch&) = delete;
    SourceReadWatch& operator=(const SourceReadWatch&) = delete;

    // How long a read runs before the window shows, so that a quick one does not flicker.
    static constexpr int kShowAfterMilliseconds = 400;

private:
    bool goOn();

    QPointer<QWidget> m_parent;
    QString m_path;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_window;
    dao::ScopedReadWatcher m_watcher;
};
