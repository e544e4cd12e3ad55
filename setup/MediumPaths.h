#pragma once

#include <QString>

// Names of the medium and of the installed files. The medium was laid out for a file system that ignores
// case ("EXE" and "exe" are one folder); here a name is looked up without regard to case, so the medium's
// folders are found however they are spelled.
namespace setup {

// The file name of program `stem` on this platform (programs carry no suffix).
QString ProgramFileName(const QString& stem);
// A program name given with ".exe" in its platform's form: the suffix dropped.
QString PlatformProgramName(const QString& windowsName);

// The existing path inside `folder` (ending with "/") that `relative` names, each part matched without
// regard to case (an exact match wins); "/" or "\" separate the parts. Empty when a part is missing.
QString FindNoCase(const QString& folder, const QString& relative);

// `folder` + `relative` when it exists in any case, else `folder` + `relative` as written.
QString PathNoCase(const QString& folder, const QString& relative);

// `folder` with a closing "/".
QString WithSlash(const QString& folder);

} // namespace setup
