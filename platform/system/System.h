#pragma once

#include <QString>

#include <optional>

// Facts about the computer and the running program that the application asks the operating system for.
namespace sys {

// The folder of the running executable, ending with "/"; empty when it cannot be found.
QString ExecutableFolder();

// The computer's name (gethostname); empty when the name cannot be read.
QString ComputerName();

// Whether `folder` lies on a network file system (NFS, SMB/CIFS), so that the program was started from a
// network share.
bool IsNetworkFolder(const QString& folder);

// Test hooks: a set value replaces what the operating system says until it is reset with std::nullopt.
void setComputerNameOverride(std::optional<QString> name);
void setNetworkFolderOverride(std::optional<bool> network);

} // namespace sys
