#pragma once

#include <QString>

class QFileDevice;

// The dealer's files are his alone: what the programs create or copy of his data is open to its owner
// only (files 0600, folders 0700), whatever the umask of the process.
namespace sys {

// Gives an existing file (0600) or folder (0700) those permissions; false when that cannot be done (a
// file system without permissions, a file of another user).
bool MakeOwnerOnly(const QString& path);
// The same for an open file (a QSaveFile's new content before it takes the name).
bool MakeOwnerOnly(QFileDevice& file);
// Creates the folder `path` (its parent must exist) owner-only; false when it cannot be created. On a
// file system without permissions the folder is made all the same.
bool CreateOwnerOnlyFolder(const QString& path);
// Creates the new, empty file `path` owner-only; false when it exists already or cannot be created (on a
// file system without permissions it is made all the same).
bool CreateOwnerOnlyFile(const QString& path);

} // namespace sys
