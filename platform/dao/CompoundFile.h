#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace dao {

// The streams of a compound file (the container of Office 97 to 2003 documents: a small file system of
// sectors, their allocation table and a directory). The file comes from outside: every number in it is
// checked against the file before it is used, chains of sectors are followed at most as far as the
// file has sectors, and a file that does not hold together is refused.
class CompoundFile {
public:
    // Reads the container's header, allocation tables and directory; none when `file` is no compound
    // file or is damaged.
    static std::optional<CompoundFile> open(const QByteArray& file);

    // The contents of the stream of that name (compared without regard to case, as the format does);
    // none when there is no such stream or its sectors are not in the file.
    std::optional<QByteArray> stream(const QString& name) const;

private:
    struct Entry {
        QString name;
        int type = 0; // 1 storage, 2 stream, 5 root
        quint32 start = 0;
        quint64 size = 0;
    };

    explicit CompoundFile(const QByteArray& file) : m_file(file) {}
    bool load();
    // The sector's bytes (a last sector cut short by the file's end gives what there is).
    QByteArray sector(quint32 index) const;
    // The first `bytes` bytes of the chain that begins at `start`, in `table`, whose units are `unit`
    // bytes long and come from `read`; none when the chain ends early or leaves the table.
    template <class Read>
    std::optional<QByteArray> chain(const QVector<quint32>& table, quint32 start, quint64 bytes, int unit,
                                    Read read) const;
    // The whole chain that begins at `start` in the allocation table (for the directory and the tables,
    // whose length the header does not give in every version).
    std::optional<QByteArray> wholeChain(quint32 start) const;

    QByteArray m_file;
    int m_sectorSize = 512;
    quint32 m_miniCutoff = 4096;
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    QByteArray m_miniStream;
    QVector<Entry> m_entries;
};

} // namespace dao
