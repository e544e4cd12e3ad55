#pragma once

class QWidget;

namespace controls {

// Takes the passwords of the files in DataFolder from that folder's key file, writing the key file first
// for a data folder of an older installation (store::LoadDataFolderKey). When the folder has no key file
// that can be used, the dealer is told which file is needed; the files of that folder then stay closed.
void TakeDataFolderKey(QWidget* owner);

} // namespace controls
