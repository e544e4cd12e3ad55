#pragma once

#include <QString>
#include <QStringList>

// Private-profile ini files: "[section]" lines and "key=value" lines below them. Sections and keys are
// found without regard to case; a write changes one line and keeps everything else of the file as it was.
// The files are UTF-8 text.
namespace profile {

// The value of `key` in `section` of `file`, or `defaultValue` when the file, the section or the key is
// missing. The value is trimmed of surrounding blanks and of one pair of enclosing double quotes.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file);

// The values of the numbered keys "1" to `count` of `section` of `file`, read from one reading of the
// file: a numbered key that is missing gives the empty text, and the list ends with the highest numbered
// key the section holds, so a count larger than the file (such as a damaged "Anzahl") costs no more
// than the file's own lines.
QStringList GetPrivateProfileList(const QString& section, int count, const QString& file);

// Sets `key` in `section` of `file` to `value`, adding the section and the key when they are missing and
// creating the file when its folder exists. Returns false (and writes nothing) when the folder is missing,
// the file cannot be written, or a text would break the file's lines (a line break anywhere, "=" in the
// key, "]" in the section). The file is replaced as a whole, never left half-written.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& file);

// The path an ini file name stands for: an absolute path (beginning with "/") unchanged, any other name
// inside `baseFolder` ("/" put between them when `baseFolder` does not end with one).
QString ResolveProfilePath(const QString& name, const QString& baseFolder);

} // namespace profile
