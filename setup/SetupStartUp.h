#pragma once

#include "setup/ProductTable.h"

#include <QString>

#include <span>

class QWidget;

// Start-up of the setup: which product the medium carries, whether the medium is complete, the background
// picture, the archive password and the update check of the automation libraries.
namespace setup {

// The size of OLEAUT32.DLL from which on the automation libraries are new enough.
inline constexpr qint64 CurrentOleAutSize = 491700;

// Steps before the wizard, with `mediumFolder` as the medium. False when the setup is to end (the reason
// was shown).
bool StartUp(const QString& mediumFolder, std::span<const ProductEntry> table = ProductTable());

// The product of the medium, its names and the path of SETUP.INI; false (after message 107) when no row of
// `table` has its program on the medium.
bool DetectProduct(std::span<const ProductEntry> table);

// The update check of the automation libraries over the two converter programs; false when the setup is to
// end because the update was started (or could not be).
bool CheckOleAutomation(QWidget* owner);

// A file's modification time as local time, "yyMMddHHmm".
QString FileTimeStamp(const QString& path);

// The archive password from the key file of the medium's program folder (empty when there is none).
QString ReadArchivePassword();

// The whole setup: start-up, the background window and the wizard. The process's exit code.
int RunSetup();

} // namespace setup
