#pragma once

#include "platform/dao/DaoBackend.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

namespace dao {

// A second file of the system's own kind taken into the transaction of an open database: what is written
// to it commits at the database's Close together with the database's own changes, or is rolled back with
// them when the operation ends early. SQLite commits the files of one connection in one step (its
// super-journal), so a kill or an engine error never leaves one file changed and the other not. For work
// that must change two books as one, such as moving an entry from one into the other.
class AttachedFile {
public:
    // Attaches `path`, keyed with the password of `connect` (";PWD=..." as CDaoDatabase::Open takes it, empty
    // for a plain file), to `database`, which has just been opened for writing and has not worked yet.
    // Raises the engine's errors (file missing, wrong key, not a file of ours).
    AttachedFile(CDaoDatabase& database, const QString& path, const QString& connect);
    AttachedFile(const AttachedFile&) = delete;
    AttachedFile& operator=(const AttachedFile&) = delete;

    QString path() const { return m_path; }

    // The texts of `columns` of every row of `table`, in natural order; Null reads as empty.
    QList<QStringList> readRows(const QString& table, const QStringList& columns);
    // Writes `values` into `columns` of row `position` of `table` as readRows() gave them (the keys of its seek
    // indexes with them). Raises 3021 when the table has no such row.
    void updateRow(const QString& table, int position, const QStringList& columns, const QStringList& values);

private:
    struct SeekKey {
        QString field;
        QString column;
        SeekIndex::Kind kind;
    };

    CDaoDatabase& m_database;
    QString m_path;
    bool m_current = true; // the file is of the current form (else it could not be written)
    bool m_hasSeekIndexes = false;
    QHash<QString, QList<SeekKey>> m_seekKeys;  // by table, read at the first write
    QHash<QString, QList<qint64>> m_rowNumbers; // by table: the sequence number of each row readRows() gave
};

} // namespace dao
