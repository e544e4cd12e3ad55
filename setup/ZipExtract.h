#pragma once

#include <QString>
#include <QStringList>

// Unpacking of the medium's password-protected picture archive into the picture folder of the installation.
// Every folder and file made is recorded in the uninstall log, continuing the copy run's numbering. Entries
// that would land outside the folder (a ".." part, an absolute name or a drive letter, a link) are skipped.
namespace setup {

struct ZipResult {
    enum Kind { Ok, CannotOpen, Damaged, BadPassword, WriteFailed };
    Kind kind = Ok;
    int error = 0;       // the zip library's error code, 0 when none
    QString entry;       // the entry at which the extraction ended
    QStringList skipped; // names of refused entries, in archive order
    QStringList damaged; // names of damaged entries, not written, in archive order (the others were unpacked)
    int files = 0;       // files written
};

// Unpacks every entry of `archive` into `folder` with `password` (empty: unencrypted entries only), logging
// into `logPath` (empty: nothing is logged) with `fileCounter` and `dirCounter` as the last numbers used; the
// counters come back advanced. The folder becomes the current directory. An entry that exists already is
// overwritten.
ZipResult ExtractZipToFolder(const QString& archive, const QString& folder, const QString& password,
                             const QString& logPath, int& fileCounter, int& dirCounter);

// Why an entry name may not be unpacked ("/" or "\" separate its parts); empty when it may.
QString UnsafeEntryReason(const QString& name);

} // namespace setup
