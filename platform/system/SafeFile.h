#pragma once

#include <QByteArray>
#include <QString>

// The one way the programs write a file that must survive a crash or a power cut whole: the bytes go into a
// new hidden file beside the target, created with its final permissions (so a file of passwords is never
// readable by others, not even for a moment), the file is flushed to the disk (fsync), renamed over the
// target and the folder is flushed, so that after a power cut the target holds either its old or its new
// content, never an empty or half-written one. On any failure, and when the object goes away without a
// commit, the temporary file is removed and an existing target is left as it was.
//
// Each write goes straight to the file descriptor, without a buffer of its own, so a failing write is
// seen at once and not lost in a later flush.
namespace sys {

class SafeFile {
public:
    // `mode`: the permissions of the new file (exactly these, whatever the umask); KeepMode keeps those of an
    // existing target and otherwise gives what a newly created file gets (0666 less the umask).
    static constexpr int KeepMode = -1;
    static constexpr int OwnerOnly = 0600;
    explicit SafeFile(QString target, int mode = KeepMode);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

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

// Writes `bytes` as the whole content of `target` as SafeFile does; false on any failure.
bool WriteFileSafely(const QString& target, const QByteArray& bytes, int mode = SafeFile::OwnerOnly);

// Flushes the entries of `folder` (new names, renames) to the disk; false when that fails.
bool SyncFolder(const QString& folder);

} // namespace sys
