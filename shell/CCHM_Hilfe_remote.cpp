#include "shell/CCHM_Hilfe_remote.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"

#include "ui_CCHM_Hilfe_remote.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>

namespace {

// Copies `from` to `to`, replacing what is there. The copy is written beside the target and takes its
// name when it is whole, so a failed copy leaves the old one. A target that is the source itself, under
// whatever path (the folder it comes from, a link, a second mount of the same share), stays as it is:
// replacing it would delete the source. Files are told apart by their identity, not by their names.
bool copyOver(const QString& from, const QString& to) {
    struct stat source {};
    if (::stat(QFile::encodeName(from).constData(), &source) != 0)
        return false;
    struct stat target {};
    if (::stat(QFile::encodeName(to).constData(), &target) == 0 && target.st_dev == source.st_dev &&
        target.st_ino == source.st_ino)
        return true;
    const QFileInfo info(to);
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".neu");
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace

CCHM_Hilfe_remote::CCHM_Hilfe_remote(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CCHM_Hilfe_remote>()) {
    m_ui->setupUi(this);
    connect(m_ui->id3, &QPushButton::clicked, this, controls::Guarded(this, &CCHM_Hilfe_remote::OnDurchsuchen));
    connect(m_ui->id1, &QPushButton::clicked, this, controls::Guarded(this, &CCHM_Hilfe_remote::OnUebernehmen));
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

CCHM_Hilfe_remote::~CCHM_Hilfe_remote() = default;

void CCHM_Hilfe_remote::OnInitDialog() {
    const std::pair<QLineEdit*, SettingKey> links[] = {
        {m_ui->id1094, keys::ChmLink1}, {m_ui->id1095, keys::ChmLink2}, {m_ui->id1096, keys::ChmLink3}};
    for (const auto& [edit, key] : links) {
        edit->setText(ReadSetting(key));
        edit->setCursorPosition(0); // a long text shows its beginning
    }
    m_ui->id1093->setText(ReadSetting(keys::ChmPath));
}

void CCHM_Hilfe_remote::OnDurchsuchen() {
    ui::ChooseFolder(this, 1093);
}

void CCHM_Hilfe_remote::OnUebernehmen() {
    const QString folder = m_ui->id1093->text().left(511);
    if (folder.isEmpty()) {
        ui::MessageBoxId(this, 2001);
        return;
    }
    const QString target = WithTrailingSlash(folder);
    copyOver(ProgramFolder + QStringLiteral("e1.chm"), target + QStringLiteral("e1.chm"));
    if (!copyOver(ProgramFolder + QStringLiteral("Korvalisto.chm"), target + QStringLiteral("Korvalisto.chm"))) {
        ui::MessageBoxId(this, 1018, ui::MB_OK);
        return;
    }
    WriteSetting(keys::ChmPath, folder);
    const QString computer = sys::ComputerName();
    if (!computer.isEmpty())
        WriteSettingString(QStringLiteral("CHM"), computer, folder, SettingsFilePath());
    WriteSettingString(QStringLiteral("CHM"), ProgramFolder, folder, UserIniPath());
    accept();
}
