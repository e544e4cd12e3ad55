/*
 * Records what a path names on disk and pools up to eight SQLite connections of closed files per
 * process. keep() files a connection under the mutex in place of any other for its path, take()
 * hands it back only when mode, key and the file's stamp still match, and closeAll() empties the
 * pool. Connections are closed outside the mutex, and only by the process that filed them.
 */
#include "platform/dao/KeptConnections.h"

#include <QFile>
#include <QMutexLocker>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
    struct stat st;
    // When stat fails the stamp keeps size -1, so isFile() is false and it equals no other stamp,
    // not even another failed one.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        stamp.device = qint64(st.st_dev);
        stamp.inode = qint64(st.st_ino);
        stamp.mode = qint64(st.st_mode);
        stamp.size = qint64(st.st_size);
        stamp.changedSeconds = qint64(st.st_mtim.tv_sec);
        stamp.changedNanoseconds = qint64(st.st_mtim.tv_nsec);
    }
    return stamp;
}

KeptConnections& KeptConnections::instance() {
    static KeptConnections* kept = new KeptConnections; // outlives every backend
    return *kept;
}

qint64 KeptConnections::dataVersion(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    // Stays -1 when the statement cannot be prepared or gives no row.
    qint64 version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return version;
}

std::optional<KeptConnections::Kept> KeptConnections::take(const QString& path, bool readOnly, const QByteArray& key) {
    Kept found;
    {
        QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; i < m_kept.size(); ++i) {
            // Only the first entry of the path and this process is taken; keep() leaves at most
            // one per path.
            if (m_kept[i].path == path && m_kept[i].process == ::getpid()) {
                found = m_kept.takeAt(i);
                break;
            }
        }
    }
    if (!found.db)
        return std::nullopt;
    // A connection whose count could not be read (-1) is never handed back, since resume() could
    // not check it.
    if (found.readOnly == readOnly && found.key == key && found.version >= 0 && found.stamp == FileStamp::of(path))
        return found;
    sqlite3_close_v2(found.db);
    return std::nullopt;
}

void KeptConnections::keep(Kept kept) {
    kept.process = ::getpid();
    QList<Kept> closing;
    {
        QMutexLocker lock(&m_mutex);
        // Walks backwards so takeAt() shifts only entries already looked at; entries a forked
        // parent left are dropped from the list too.
        for (qsizetype i = m_kept.size() - 1; i >= 0; --i) {
            if (m_kept[i].path == kept.path)
                closing << m_kept.takeAt(i);
        }
        m_kept << std::move(kept);
        // New entries go to the end, so the front is the oldest: a ninth keep drops the first one.
        while (m_kept.size() > kMostKept)
            closing << m_kept.takeFirst();
    }
    // Closed after the mutex is released, so no close holds up other threads.
    for (const Kept& old : std::as_const(closing))
        release(old);
}

void KeptConnections::closeAll() {
    QList<Kept> closing;
    {
        QMutexLocker lock(&m_mutex);
        closing.swap(m_kept);
    }
    for (const Kept& kept : std::as_const(closing))
        release(kept);
}

// Closes a connection of this process; one that a forked child inherited is its parent's to close.
void KeptConnections::release(const Kept& kept) {
    // An entry whose process differs is dropped from the list without being closed.
    if (kept.process == ::getpid())
        sqlite3_close_v2(kept.db);
}

} // namespace dao
