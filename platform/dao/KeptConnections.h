#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

#include <sys/types.h>

struct sqlite3;

namespace dao {

// What the file at a path is on the disk: which file (device and inode), its permissions, size and last change.
struct FileStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 mode = 0;
    qint64 size = -1; // -1: no file
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    static FileStamp of(const QString& path);
    bool isFile() const { return size >= 0; }
    bool sameFile(const FileStamp& other) const {
        return isFile() && other.isFile() && device == other.device && inode == other.inode;
    }
    bool operator==(const FileStamp& other) const {
        return sameFile(other) && mode == other.mode && size == other.size && changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
};

// Connections of closed files, kept for the next open of the same file in this process: opening anew parses
// the whole schema, the triggers' key expressions included, and searches the tables for rows another
// program added or removed. A connection is kept only from a successful commit of its last operation, with
// nothing of that operation left on it: no transaction, no statement, no other file attached, and only in the
// mode SQLite really gave it (SqlCipherBackend::mayKeep decides). It is
// taken again only for the same path, mode and key, while the path names the very file it has open with
// the same size and change time; and the one who takes it compares SQLite's count of other connections'
// commits inside its new transaction with the count inside the last one, which also saw the search. A kept
// connection holds no lock.
class KeptConnections {
public:
    struct Kept {
        QString path;
        bool readOnly = false;
        QByteArray key; // the key text the connection was keyed with, empty for a plain file
        FileStamp stamp;
        qint64 version = -1; // SQLite's count of other connections' commits inside the last transaction
        int form = 0;        // what the back end read off the file at its open
        bool hasScanIndexes = false;
        bool hasSeekIndexes = false;
        sqlite3* db = nullptr;
        pid_t process = 0; // a child forked off takes none of its parent's
    };

    static KeptConnections& instance();
    // SQLite's count of the commits other connections made to the file; -1 when it cannot be read. Inside a
    // transaction it covers every commit before the transaction's first read.
    static qint64 dataVersion(sqlite3* db);

    // The connection kept for `path` in this mode under `key`, if the path still names the same file,
    // unchanged; the caller owns it. A connection of the path that does not fit is closed.
    std::optional<Kept> take(const QString& path, bool readOnly, const QByteArray& key);
    // Keeps `kept` in place of any other connection of its path; the oldest goes when there are too many.
    void keep(Kept kept);
    // Closes every kept connection of this process, before a folder is put aside or replaced.
    void closeAll();

private:
    static void release(const Kept& kept);

    static constexpr qsizetype kMostKept = 8;
    QMutex m_mutex;
    QList<Kept> m_kept;
};

} // namespace dao
