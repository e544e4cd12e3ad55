#include "controls/DataFolderKey.h"

#include "base/Globals.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "store/Passwords.h"

#include <QFileInfo>

namespace controls {

namespace {

// The dealer chooses a key file for the data folder (its own from a backup, or the program folder's key
// file of the older installation the folder comes from); until one fits, or he gives up, he is asked again.
void chooseKeyFile(QWidget* owner) {
    for (;;) {
        const QString chosen = ui::GetOpenFileName(owner, resources::LoadString(2097), DataFolder,
                                                   QStringLiteral("Kennwortdateien (*.key);;Alle Dateien (*)"));
        if (chosen.isEmpty())
            return;
        const store::DataKeyState state = store::TakeDataKeyFile(DataFolder, chosen);
        int text = 0;
        switch (state) {
        case store::DataKeyState::Written:
        case store::DataKeyState::Loaded:
            return;
        case store::DataKeyState::NotWritten:
            ui::MessageBox(owner, resources::LoadString(2096).arg(store::DataKeyFilePath(DataFolder)),
                           resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
            return;
        case store::DataKeyState::NotFitting:
            text = 2098;
            break;
        case store::DataKeyState::Missing:
        case store::DataKeyState::Incomplete:
            text = 2099;
            break;
        }
        if (ui::MessageBox(owner, resources::LoadString(text).arg(chosen, DataFolder), resources::LoadString(1000),
                           ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) != ui::IDYES)
            return;
    }
}

} // namespace

void TakeDataFolderKey(QWidget* owner) {
    const QString keyFile = store::DataKeyFilePath(DataFolder);
    int text = 0;
    bool offerChoice = false;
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
        offerChoice = true;
        break;
    case store::DataKeyState::Incomplete:
    case store::DataKeyState::NotFitting:
        text = 2095;
        offerChoice = true;
        break;
    }
    // Start-up takes the key once more after the data-folder dialog took it: the same word twice helps nobody.
    static QString lastReport;
    const QString report = text == 0 ? QString() : QString::number(text) + keyFile;
    const bool repeated = !report.isEmpty() && report == lastReport;
    lastReport = report;
    if (text == 0 || repeated)
        return;
    if (!offerChoice) {
        ui::MessageBox(owner, resources::LoadString(text).arg(keyFile), resources::LoadString(1000),
                       ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    const QString question =
        resources::LoadString(text).arg(keyFile) + QStringLiteral("\n\n") + resources::LoadString(2100);
    if (ui::MessageBox(owner, question, resources::LoadString(1000),
                       ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) == ui::IDYES)
        chooseKeyFile(owner);
}

} // namespace controls
