#include "shell/CCHM_Hilfe_remote.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "platform/system/System.h"
#include "platform/ui/Ui.h"

#include "ui_CCHM_Hilfe_remote.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Copies `from` to `to`, replacing what is there. A file copied onto itself (the folder chosen is the
// one the help files come from) stays as it is: removing the target first would delete the source.
bool copyOver(const QString& from, const QString& to) {
    const QFileInfo source(from);
    if (source.exists() && source.canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    if (QFile::exists(to))
        QFile::remove(to);
    return QFile::copy(from, to);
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
