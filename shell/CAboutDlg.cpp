/*
 * Shows the about dialog with the program's icon and the build's file version. The constructor
 * builds the form, wires OK and F1, then fills the fields through OnInitDialog.
 */
#include "shell/CAboutDlg.h"

#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "resources/Version.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "shell/ProgramIcon.h"

#include "ui_CAboutDlg.h"

int ReadFileVersion(QString& out) {
    const QString version = QStringLiteral(KORVALISTO_FILE_VERSION);
    if (version.isEmpty())
        return 0;
    out = version;
    return 1;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog has no help button: F1 opens the page the main window gives its command.
    controls::HelpKeyOpens(this, [] { help::ShowChmHelp(CMainFrame::HelpPageFor(cmd::ID_APP_ABOUT)); });
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog() {
    setWindowIcon(ProgramIcon());
    m_ui->idMainIcon->setPixmap(ProgramPicture(32));
    // Stays "unbekannt" when the build stamps no version, because ReadFileVersion then leaves it
    // unchanged, so its result needs no check.
    QString version = QStringLiteral("unbekannt");
    ReadFileVersion(version);
    m_ui->id409->setText(version);
}
