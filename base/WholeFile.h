#pragma once

#include "platform/system/SafeFile.h"

// The register program's name for the platform's file written whole or not at all (sys::SafeFile).
namespace fileio {

using WholeFile = sys::SafeFile;
using sys::SyncFolder;

} // namespace fileio
