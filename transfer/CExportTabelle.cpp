/*
 * Runs one table export for the dialogs that share it. The user picks a target file, and ".CSV" is
 * added when the name has no extension. The export then reads the table named by the ExportKind
 * from the database that databasePath picks. It writes ";" after each value and CR LF after each
 * line, moving the progress bar as rows are written. A failure shows its own message, if its
 * status has one, followed by the general failure message; success shows only the success message.
 */
#include "transfer/CExportTabelle.h"

#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "transfer/ExportTable.h"
#include "transfer/ExportToolbarCommand.h"

#include "ui_CExportTabelle.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// The separators of every export: ";" after each value and CR LF after each line.
constexpr int kColumnSemicolon = 15;
constexpr int kRowCrLf = 0;

} // namespace

// The kind is held by reference, so callers pass a static object such as a derived dialog's kKind.
CExportTabelle::CExportTabelle(QWidget* parent, const ExportKind& kind)
    : QDialog(parent), m_kind(kind), m_ui(std::make_unique<Ui::CExportTabelle>()) {
    m_ui->setupUi(this);
    // The objectName is "id" plus the template number, e.g. 196 gives "id196".
    setObjectName(QStringLiteral("id%1").arg(kind.objectNameId));
    setWindowTitle(resources::LoadString(kind.captionId));
    if (kind.exportButtonCapital)
        m_ui->id1270->setText(QStringLiteral("&Daten  Exportieren"));
    controls::CreateSheetToolbar(this, kind.toolbar);
    connect(m_ui->id1269, &QPushButton::clicked, this, controls::Guarded(this, &CExportTabelle::OnDateinamenWaehlen));
    connect(m_ui->id1270, &QPushButton::clicked, this, controls::Guarded(this, &CExportTabelle::OnDatenExportieren));
}

CExportTabelle::~CExportTabelle() = default;

QString CExportTabelle::databasePath() const {
    if (m_kind.addressBook)
        return DataFolder + BookName + QStringLiteral(".MDB");
    return CurrentBookPath;
}

void CExportTabelle::onCommand(int id) {
    transfer::RunExportToolbarCommand(this, id, QString::fromUtf8(m_kind.helpPage));
}

void CExportTabelle::OnHilfe() {
    onCommand(controls::ExportCommand::Hilfe);
}

void CExportTabelle::OnDateinamenWaehlen() {
    // The save dialog belongs to the parent's top window, or to this dialog when there is no
    // parent.
    QWidget* owner = parentWidget() ? parentWidget()->window() : this;
    QString path = ui::GetSaveFileName(owner, QString(), QString(), QStringLiteral("CSV (*.csv);;Text (*.txt)"));
    // Cancelling keeps the file name chosen before.
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".CSV");
        // The save dialog asked about the name as typed; the name with the extension is asked about here,
        // so an existing file is never replaced without a question.
        if (QFileInfo::exists(path) &&
            ui::MessageBox(this, resources::LoadString(5319).arg(path), resources::LoadString(1000),
                           ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
            return;
    }
    // The export reads its path back from this field's text, not from a member.
    m_ui->id1273->setText(path);
}

void CExportTabelle::OnDatenExportieren() {
    // The path is passed on as it stands, even when empty; whatever happens is reported through
    // the outcome's status.
    const QString path = m_ui->id1273->text();
    transfer::ExportSource source;
    source.databasePath = databasePath();
    source.connect = store::ConnectText(m_kind.role);
    source.table = QString::fromUtf8(m_kind.table);
    source.firstField = m_kind.firstField;
    source.lastField = m_kind.lastField;
    source.blankControls = m_kind.blankControls;

    QProgressBar* bar = m_ui->id1088;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const transfer::ExportOutcome outcome =
        transfer::ExportTable(source, path, true, kColumnSemicolon, kRowCrLf, [bar](int done, int total) {
            // With total 0 the range 0..0 would turn the bar into a busy indicator; max(total, 1)
            // makes it 0..1.
            bar->setRange(0, std::max(total, 1));
            bar->setValue(done);
            // repaint paints at once; update would wait for the event loop, which does not run
            // during the export.
            bar->repaint();
        });
    // The bar goes back to 0 whatever the outcome.
    bar->setValue(0);
    QApplication::restoreOverrideCursor();
    reportOutcome(outcome.status, outcome.engineText, path);
}

// Written shows message 171 and returns true. Every other status shows its own message, if it has
// one, then message 172, and returns false; an unknown status shows 172 alone.
bool CExportTabelle::reportOutcome(int status, const QString& engineText, const QString& path) {
    switch (status) {
    case transfer::ExportOutcome::Written:
        ui::MessageBoxId(this, 171);
        return true;
    case transfer::ExportOutcome::FileNotCreated:
        ui::MessageBox(this, resources::LoadString(5300), QApplication::applicationDisplayName(),
                       ui::MB_OK | ui::MB_ICONINFORMATION);
        break;
    case transfer::ExportOutcome::FolderNotWritable:
        ui::MessageBox(this, resources::LoadString(5316).arg(QFileInfo(path).absolutePath()),
                       resources::LoadString(1000), ui::MB_OK | ui::MB_ICONWARNING);
        break;
    case transfer::ExportOutcome::WriteFailed:
        ui::MessageBox(this, resources::LoadString(5302).arg(path), resources::LoadString(1000),
                       ui::MB_OK | ui::MB_ICONWARNING);
        break;
    case transfer::ExportOutcome::EngineError:
        // The engine's own text is the body here, under string 5301 as the title.
        ui::MessageBox(this, engineText, resources::LoadString(5301), ui::MB_OK);
        break;
    default:
        break;
    }
    ui::MessageBoxId(this, 172);
    return false;
}
