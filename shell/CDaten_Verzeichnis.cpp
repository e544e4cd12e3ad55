#include "shell/CDaten_Verzeichnis.h"

#include "base/FolderCopy.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/DataFolderKey.h"
#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "platform/system/OwnerOnly.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "shell/DataFolderLock.h"

#include "ui_CDaten_Verzeichnis.h"

#include <QApplication>
#include <QFileInfo>

#include <functional>

CDaten_Verzeichnis::CDaten_Verzeichnis(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CDaten_Verzeichnis>()) {
    m_ui->setupUi(this);
    connect(m_ui->id3, &QPushButton::clicked, this, controls::Guarded(this, &CDaten_Verzeichnis::OnDurchsuchen));
    connect(m_ui->id1, &QPushButton::clicked, this, controls::Guarded(this, &CDaten_Verzeichnis::OnUebernehmen));
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog has no help button: F1 opens the page the main window gives its command.
    controls::HelpKeyOpens(this, [] { help::ShowChmHelp(CMainFrame::HelpPageFor(cmd::ID_DATEN_VERZEICHNIS)); });
    OnInitDialog();
}

CDaten_Verzeichnis::~CDaten_Verzeichnis() = default;

void CDaten_Verzeichnis::OnInitDialog() {
    QString folder = ReadSetting(keys::DatenPath, InstIniPath());
    if (folder.isEmpty())
        folder = ProgramFolder + QStringLiteral("DATA/");
    m_ui->id1093->setText(folder);
}

void CDaten_Verzeichnis::OnDurchsuchen() {
    ui::ChooseFolder(this, 1093);
}

void CDaten_Verzeichnis::OnUebernehmen() {
    QString folder = m_ui->id1093->text().left(511);
    if (folder.isEmpty()) {
        ui::MessageBoxId(this, 2001);
        return;
    }
    const QString templateFolder = ProgramFolder + QStringLiteral("DATA/");
    const int count = CountFiles(templateFolder);
    folder = WithTrailingSlash(folder);
    if (!QFileInfo::exists(folder + QStringLiteral("eigentum.mdb"))) {
        if (ui::MessageBoxId(this, 2008, ui::MB_YESNO | ui::MB_ICONINFORMATION) != ui::IDYES)
            return;
        m_ui->id1088->setRange(0, qMin(count, 0xFFFF));
        m_ui->id1088->setValue(0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The folder becomes the dealer's data folder: his alone before anything of his is in it.
        sys::MakeOwnerOnly(folder);
        CopyDirectory(templateFolder, folder);
        QApplication::restoreOverrideCursor();
    }
    // The program works with the chosen folder only under its lock, as every program does; a folder that a
    // restore is filling, or whose lock file cannot be locked, keeps the dialog open with nothing changed.
    sys::FolderLock lock;
    if (!TakeDataFolderLock(folder, this, DataFolderLockUse::Choice, lock))
        return;
    // A folder that inst.ini does not record would be lost at the next start: say so and keep the dialog.
    if (!WriteSetting(keys::DatenPath, folder, InstIniPath())) {
        ui::MessageBox(this, resources::LoadString(2090).arg(InstIniPath()), resources::LoadString(1000),
                       ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    DataFolder = folder;
    // From now on the chosen folder's lock is held, and the folder left behind is let go.
    KeepDataFolderLock(std::move(lock));
    controls::TakeDataFolderKey(this);
    accept();
}

int CDaten_Verzeichnis::CountFiles(const QString& folder) {
    return folders::CountEntries(folder);
}

bool CDaten_Verzeichnis::CopyDirectory(const QString& source, const QString& target) {
    folders::CopyOptions options;
    options.existing = folders::ExistingFile::Keep;
    options.step = [this] { step(); };
    return folders::CopyDirectory(source, QString(), target, options).ok;
}

void CDaten_Verzeichnis::step() {
    QProgressBar* bar = m_ui->id1088;
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
    bar->repaint();
}
