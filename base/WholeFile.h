#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A file that is written whole or not at all. The bytes go into a hidden temporary file beside the
// target; commit() checks that every write and the final flush reached the disk (fsync), and only then
// renames the temporary file over the target and syncs the folder. On any failure, and when the object
// goes away without a commit, the temporary file is removed and an existing target is left as it was.
//
// Each write goes straight to the file descriptor, without a buffer of its own, so a failing write is
// seen at once and not lost in a later flush.
namespace fileio {

class WholeFile {
public:
    // `mode`: the permissions of the new file; -1 keeps those of an existing target, else 0666 less the
    // umask, as a newly created file would get.
    explicit WholeFile(QString target, int mode = -1);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Makes the written bytes the target's content. With `replace` false an existing target is not
    // replaced (the commit fails with EEXIST).
    bool commit(bool replace = true);

    // The errno of the first failure (0 when nothing failed).
    int error() const { return m_error; }

private:
    bool fail(int error);
    void discard();

    QString m_target;
    int m_mode;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_error = 0;
};

// Flushes the entries of `folder` (new names, renames) to the disk; false when that fails.
bool SyncFolder(const QString& folder);

} // namespace fileio
