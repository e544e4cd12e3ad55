#pragma once

#include <QString>

namespace uninstall {

// The text of the uninstaller's string `id` (its own table, apart from the register program's numbers).
QString UninstallString(int id);

// String 140, the installation folder assumed when the log names none, as a path of this system: a leading
// drive "C:\" stands for the user's home folder and "\" for "/". Ends with "/".
QString DefaultInstallFolder();

} // namespace uninstall
