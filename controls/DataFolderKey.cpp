#include "controls/DataFolderKey.h"

#include "base/Globals.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "store/Passwords.h"

namespace controls {

void TakeDataFolderKey(QWidget* owner) {
    const QString keyFile = store::DataKeyFilePath(DataFolder);
    int text = 0;
    switch (store::LoadDataFolderKey(DataFolder)) {
    case store::DataKeyState::Loaded:
        if (store::KeyFileReadableByOthers(keyFile))
            text = 2093;
        break;
    case store::DataKeyState::Written:
        break;
    case store::DataKeyState::NotWritten:
        text = 2096;
        break;
    case store::DataKeyState::Missing:
        text = 2094;
        break;
    case store::DataKeyState::Incomplete:
        text = 2095;
        break;
    }
    // Start-up takes the key once more after the data-folder dialog took it: the same word twice helps nobody.
    static QString lastReport;
    const QString report = text == 0 ? QString() : QString::number(text) + keyFile;
    const bool repeated = !report.isEmpty() && report == lastReport;
    lastReport = report;
    if (text != 0 && !repeated)
        ui::MessageBox(owner, resources::LoadString(text).arg(keyFile), resources::LoadString(1000),
                       ui::MB_OK | ui::MB_ICONWARNING);
}

} // namespace controls
