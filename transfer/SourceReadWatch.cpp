/*
 * Shows that a read is going on and lets the user stop it. The constructor starts the clock and
 * sets the wait cursor, and the watcher is given `goOn` as its callback. Each call of `goOn` opens
 * the progress window once 400 ms have passed, keeps its events flowing, and answers false once
 * "Abbrechen" was clicked. The destructor closes the window before it restores the cursor.
 */
#include "transfer/SourceReadWatch.h"

#include "resources/StringTable.h"

#include <QApplication>
#include <QProgressDialog>

SourceReadWatch::SourceReadWatch(QWidget* parent, const QString& path)
    : m_parent(parent), m_path(path), m_watcher([this] { return goOn(); }) {
    m_clock.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

SourceReadWatch::~SourceReadWatch() {
    m_window.reset();
    QApplication::restoreOverrideCursor();
}

bool SourceReadWatch::goOn() {
    if (!m_window && m_clock.elapsed() >= kShowAfterMilliseconds) {
        m_window = std::make_unique<QProgressDialog>(resources::LoadString(5290).arg(m_path),
                                                     resources::LoadString(5291), 0, 0, m_parent.data());
        m_window->setObjectName(QStringLiteral("SourceReadWatch"));
        m_window->setWindowTitle(resources::LoadString(5292));
        m_window->setWindowModality(Qt::WindowModal);
        m_window->setMinimumDuration(0);
        m_window->setAutoReset(false);
        m_window->setAutoClose(false);
        m_window->show();
        // Still busy, but the window takes a click.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
    }
    // Only with the window shown are events handled here, so that its cancel button can be clicked
    // while the read holds the thread.
    if (m_window)
        QApplication::processEvents();
    return !m_window || !m_window->wasCanceled();
}
