#include "transfer/CSicherung.h"

#include "base/Clock.h"
#include "base/FolderCopy.h"
#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/system/OwnerOnly.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "transfer/ExportToolbarCommand.h"

#include "ui_CSicherung.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kCaption = 3017; // "Datensicherung"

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

CSicherung::~CSicherung() {
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

QString CSicherung::TimeStamp() {
    return Clock::Now().toLocalTime().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss"));
}

QString CSicherung::SafetyCopyFolder() {
    QDir parent(QDir::cleanPath(DataFolder));
    parent.cdUp();
    return WithTrailingSlash(parent.absolutePath()) + QStringLiteral("Recover_") + TimeStamp() + u'/';
}

void CSicherung::onCommand(int id) {
    transfer::RunExportToolbarCommand(this, id, QStringLiteral("DatenSicherung.htm"));
}

void CSicherung::OnHilfe() {
    onCommand(controls::ExportCommand::Hilfe);
}

void CSicherung::OnSicherungsVerzeichnisWaehlen() {
    const QString folder = ui::BrowseForFolder(this, QString());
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
    if (chosen.size() <= 1) {
        ui::MessageBoxId(this, 3016, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
        return;
    }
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
    const QString data = folder + QStringLiteral("Data/");
    if (!sys::CreateOwnerOnlyFolder(data)) {
        QDir(folder).removeRecursively();
        finish(false);
        ui::MessageBoxId(this, 888, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
        return;
    }
    step();
    folders::CopyOptions options;
    options.existing = folders::ExistingFile::Fail;
    const folders::CopyResult copied = folders::CopyDirectory(DataFolder, QString(), data, options);
    if (!copied.ok) {
        // Half a backup would pass for a whole one later: it goes again.
        QDir(folder).removeRecursively();
        finish(false);
        message(resources::LoadString(5303).arg(copied.failedPath));
        return;
    }
    step();
    finish(true);
    ui::MessageBoxId(this, 166, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
}

void CSicherung::OnRestore() {
    QString source = m_ui->id1274->text();
    if (source.size() <= 1) {
        ui::MessageBoxId(this, 3016, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
        return;
    }
    if (ui::MessageBoxId(this, 169, ui::MB_YESNO | ui::MB_ICONQUESTION, kCaption) != ui::IDYES)
        return;
    begin(5);
    step();
    source = WithTrailingSlash(source);
    step();
    step();
    const QString failed = resources::LoadString(168) + QStringLiteral("\n\n");
    if (!QFileInfo(source + QStringLiteral("Data")).isDir()) {
        finish(false);
        message(failed + resources::LoadString(5304).arg(source));
        return;
    }

    // The safety copy goes beside the data folder, never into it, so it neither copies itself nor
    // mixes with the restored files.
    const QString safety = SafetyCopyFolder();
    folders::CopyOptions saveOptions;
    saveOptions.existing = folders::ExistingFile::Fail;
    const bool saved =
        sys::CreateOwnerOnlyFolder(safety) && folders::CopyDirectory(DataFolder, QString(), safety, saveOptions).ok;
    if (!saved) {
        if (QFileInfo(safety).isDir())
            QDir(safety).removeRecursively();
        finish(false);
        message(failed + resources::LoadString(5305).arg(safety));
        return;
    }

    QStringList created;
    folders::CopyOptions restoreOptions;
    restoreOptions.existing = folders::ExistingFile::Replace;
    restoreOptions.created = &created;
    const folders::CopyResult restored =
        folders::CopyDirectory(source, QStringLiteral("Data"), DataFolder, restoreOptions);
    if (!restored.ok) {
        // Some of the backup is in, some is not: the state before the restore comes back.
        folders::CopyOptions backOptions;
        backOptions.existing = folders::ExistingFile::Replace;
        const bool back = folders::CopyDirectory(safety, QString(), DataFolder, backOptions).ok;
        if (back)
            folders::RemoveCreated(created);
        finish(false);
        message(failed + (back ? resources::LoadString(5306).arg(restored.failedPath)
                               : resources::LoadString(5307).arg(restored.failedPath, safety)));
        return;
    }
    step();
    step();
    finish(true);
    ui::MessageBoxId(this, 167, ui::MB_OK | ui::MB_ICONINFORMATION, kCaption);
}

void CSicherung::begin(int steps) {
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
