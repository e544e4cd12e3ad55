/*
 * Backs up and restores the whole data folder. For each, one button picks a folder and shows the
 * path, and a second reads that path back and does the work. A backup refuses targets inside the
 * data folder, creates the timestamped folder and its "Data" folder for the owner only, and copies
 * without replacing files; on any failure it removes the new folder. A restore asks first, leaves
 * the swap to RestoreDataFolder and turns its status into a message. begin, step and finish pair
 * the wait cursor with the progress bar, and m_busy lets the destructor return a cursor still set.
 */
#include "transfer/CSicherung.h"

#include "base/Clock.h"
#include "base/FolderCopy.h"
#include "base/Globals.h"
#include "controls/DataFolderKey.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/system/OwnerOnly.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "store/Passwords.h"
#include "transfer/DataFolderRestore.h"
#include "transfer/ExportToolbarCommand.h"

#include "ui_CSicherung.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kCaption = 3017; // "Datensicherung"

// A closing message, with the links and special files that the copy left out
// listed below it.
QString withSkipped(const QString& text, const QStringList& skipped) {
    if (skipped.isEmpty())
        return text;
    // Each skipped path goes on its own line inside string 5311.
    return text + QStringLiteral("\n\n") + resources::LoadString(5311).arg(skipped.join(u'\n'));
}

// Why a restore did not happen; the data folder is unchanged in every case.
QString restoreFailure(const transfer::RestoreOutcome& outcome) {
    // Only failures reach here; the caller checks for Restored first. SwapFailed, and Restored if
    // it ever came, take the general text 5307.
    switch (outcome.status) {
    case transfer::RestoreOutcome::NoBackup:
        return resources::LoadString(5304).arg(outcome.path);
    case transfer::RestoreOutcome::BackupIsLink:
        return resources::LoadString(5312).arg(outcome.path);
    case transfer::RestoreOutcome::NoRoom:
        // The second argument is the folder that holds the backup, with a trailing slash.
        return resources::LoadString(5305).arg(outcome.path, WithTrailingSlash(QFileInfo(outcome.path).absolutePath()));
    case transfer::RestoreOutcome::OwnVolume:
        return resources::LoadString(5317).arg(DataFolder, outcome.path);
    case transfer::RestoreOutcome::CopyFailed:
        return resources::LoadString(5306).arg(outcome.path);
    case transfer::RestoreOutcome::Busy:
        return resources::LoadString(5331).arg(outcome.path);
    case transfer::RestoreOutcome::RekeyFailed:
        return resources::LoadString(5332).arg(outcome.path);
    case transfer::RestoreOutcome::LockFailed:
        // A lock failure gets its own explanation with string 5334 appended.
        return transfer::LockFailureText(outcome.path, outcome.error) + u' ' + resources::LoadString(5334);
    case transfer::RestoreOutcome::SwapFailed:
    case transfer::RestoreOutcome::Restored:
        break;
    }
    return resources::LoadString(5307).arg(outcome.path);
}

} // namespace

CSicherung::CSicherung(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CSicherung>()) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("id164"));
    controls::CreateSheetToolbar(this, controls::toolbars::Sicherung);
    connect(m_ui->id1269, &QPushButton::clicked, this,
            controls::Guarded(this, &CSicherung::OnSicherungsVerzeichnisWaehlen));
    connect(m_ui->id1270, &QPushButton::clicked, this,
            controls::Guarded(this, &CSicherung::OnWiederherstellenVerzeichnisWaehlen));
    connect(m_ui->id1184, &QPushButton::clicked, this, controls::Guarded(this, &CSicherung::OnBackup));
    connect(m_ui->id1185, &QPushButton::clicked, this, controls::Guarded(this, &CSicherung::OnRestore));
}

// A dialog destroyed mid-work still removes its wait cursor, so the application's override cursor
// stack stays balanced.
CSicherung::~CSicherung() {
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

QString CSicherung::TimeStamp() {
    // Seconds are the finest part, so two targets chosen within one second get the same name; the
    // second backup is then refused because its folder exists.
    return Clock::Now().toLocalTime().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss"));
}

void CSicherung::onCommand(int id) {
    transfer::RunExportToolbarCommand(this, id, QStringLiteral("DatenSicherung.htm"));
}

void CSicherung::OnHilfe() {
    onCommand(controls::ExportCommand::Hilfe);
}

void CSicherung::OnSicherungsVerzeichnisWaehlen() {
    const QString folder = ui::BrowseForFolder(this, QString());
    // The stamp is taken when the folder is chosen, not when the backup runs: choosing /backup
    // gives /backup/ plus the current stamp.
    if (!folder.isEmpty())
        m_ui->id1273->setText(WithTrailingSlash(folder) + TimeStamp());
}

void CSicherung::OnWiederherstellenVerzeichnisWaehlen() {
    const QString folder = ui::BrowseForFolder(this, QString());
    if (!folder.isEmpty())
        m_ui->id1274->setText(WithTrailingSlash(folder));
}

void CSicherung::OnBackup() {
    const QString chosen = m_ui->id1273->text();
    // Length 0 or 1, such as an empty field or a lone "/", counts as no choice.
    if (chosen.size() <= 1) {
        ui::MessageBoxId(this, 3016, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
        return;
    }
    // A copy inside the data folder is lost with it, and each later backup would copy the earlier ones.
    const QString within = QFileInfo(QFileInfo(chosen).absolutePath()).canonicalFilePath();
    const QString data = QFileInfo(DataFolder).canonicalFilePath();
    // The trailing slash keeps a sibling such as "Data2" from counting as inside "Data". An empty
    // canonical path, meaning the data folder was not found, skips the check.
    if (!data.isEmpty() && (within == data || within.startsWith(WithTrailingSlash(data)))) {
        message(resources::LoadString(5318).arg(chosen, DataFolder));
        return;
    }
    // Four steps: the check, the backup folder, its Data folder and the copy, each marked by one
    // step() call.
    begin(4);
    step();
    // A new folder per backup: one that exists already (the same target twice) is refused.
    if (!sys::CreateOwnerOnlyFolder(chosen)) {
        finish(false);
        ui::MessageBoxId(this, 888, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
        return;
    }
    const QString folder = WithTrailingSlash(chosen);
    step();
    const QString copy = folder + QStringLiteral("Data/");
    if (!sys::CreateOwnerOnlyFolder(copy)) {
        // Only the folder just created is removed, so no earlier backup goes with it.
        QDir(folder).removeRecursively();
        finish(false);
        ui::MessageBoxId(this, 888, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
        return;
    }
    step();
    QStringList skipped;
    folders::CopyOptions options;
    // An existing file in the target fails the copy instead of being replaced.
    options.existing = folders::ExistingFile::Fail;
    options.skipped = &skipped;
    const folders::CopyResult copied = folders::CopyDirectory(DataFolder, QString(), copy, options);
    if (!copied.ok) {
        // Half a backup would pass for a whole one later: it goes again.
        QDir(folder).removeRecursively();
        finish(false);
        message(resources::LoadString(5303).arg(copied.failedPath));
        return;
    }
    step();
    finish(true);
    // The success message lists whatever the copy left out.
    ui::MessageBox(this, withSkipped(resources::LoadString(166), skipped), resources::LoadString(kCaption),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CSicherung::OnRestore() {
    QString source = m_ui->id1274->text();
    // The same rule as for the backup target: length 0 or 1 counts as no choice.
    if (source.size() <= 1) {
        ui::MessageBoxId(this, 3016, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
        return;
    }
    // Nothing changes unless the user answers Yes.
    if (ui::MessageBoxId(this, 169, ui::MB_YESNO | ui::MB_ICONQUESTION, kCaption) != ui::IDYES)
        return;
    // Five steps: two here and the rest from RestoreDataFolder's callback. step() stops at the
    // maximum, so extra callbacks do no harm.
    begin(5);
    step();
    // The trailing slash lets "Data/" be appended to the path below.
    source = WithTrailingSlash(source);
    step();
    const transfer::RestoreOutcome outcome =
        transfer::RestoreDataFolder(source, DataFolder, TimeStamp(), [this] { step(); });
    if (outcome.status != transfer::RestoreOutcome::Restored) {
        finish(false);
        message(resources::LoadString(168) + QStringLiteral("\n\n") + restoreFailure(outcome));
        return;
    }
    finish(true);
    // A backup that brought its data folder's key file with its books opens with that key from now on.
    if (QFileInfo::exists(source + QStringLiteral("Data/") + QLatin1String(store::DataKeyFileName)))
        controls::TakeDataFolderKey(this);
    // The message names the safety copy that now holds the data folder as it was.
    const QString done =
        resources::LoadString(167) + QStringLiteral("\n\n") + resources::LoadString(5333).arg(outcome.safetyCopy);
    ui::MessageBox(this, withSkipped(done, outcome.skipped), resources::LoadString(kCaption),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CSicherung::begin(int steps) {
    // m_busy guards the push, so a second begin without finish still sets only one override
    // cursor.
    if (!m_busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busy = true;
    m_ui->id1088->setRange(0, steps);
    m_ui->id1088->setValue(0);
}

void CSicherung::step() {
    QProgressBar* bar = m_ui->id1088;
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
    bar->repaint();
}

void CSicherung::finish(bool succeeded) {
    if (!succeeded)
        m_ui->id1088->setValue(0);
    if (m_busy)
        QApplication::restoreOverrideCursor();
    m_busy = false;
}

void CSicherung::message(const QString& text) {
    ui::MessageBox(this, text, resources::LoadString(kCaption), ui::MB_OK | ui::MB_ICONWARNING);
}
