#include "transfer/CDBImport.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/dao/CDaoException.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "transfer/AddressImport.h"
#include "transfer/CTabelleSelect.h"
#include "transfer/CText_Import.h"
#include "transfer/DatabaseSourceReader.h"
#include "transfer/ImportSource.h"
#include "transfer/SourceReadWatch.h"
#include "transfer/TextSourceReader.h"

#include "ui_CDBImport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>
#include <optional>

namespace {

// The open dialog's filters in the order of the source kinds. The patterns take both cases, as files
// from DOS and Windows often carry their extension in capitals.
const QString kSourceFilter =
    QStringLiteral("Text CSV (*.csv *.CSV);;Access (*.mdb *.MDB);;dBase (*.dbf *.DBF);;Excel (*.xls *.XLS)");

constexpr int kMaxListText = 255;

// The tool tips of the toolbar by command.
QString toolTipOf(int command) {
    using C = controls::ImportCommand;
    switch (command) {
    case C::Schliessen:
        return resources::LoadString(2118);
    case C::Speichern:
        return resources::LoadString(2122);
    case C::ExterneDatenbankOeffnen:
        return resources::LoadString(2121);
    case C::Hilfe:
        return resources::LoadString(2123);
    default:
        return resources::LoadString(5240);
    }
}

// The wait cursor for a long step, restored also when an error ends it.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CDBImport::CDBImport(QWidget* parent, const controls::SheetToolbarTable& toolbar, Target target)
    : QDialog(parent), m_ui(std::make_unique<Ui::CDBImport>()), m_target(std::move(target)) {
    m_ui->setupUi(this);
    if (QToolBar* bar = controls::CreateSheetToolbar(this, toolbar)) {
        for (QAction* action : bar->actions()) {
            if (action->objectName().startsWith(QLatin1String("id")))
                action->setToolTip(toolTipOf(action->objectName().mid(2).toInt()));
        }
    }
    m_ui->id1186->setColumnCount(2);
    m_ui->id1186->setHorizontalHeaderLabels({resources::LoadString(2052), resources::LoadString(2053)});
    m_ui->id1186->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui->id1186->horizontalHeader()->resizeSection(0, 160);
    m_ui->id1186->horizontalHeader()->resizeSection(1, 155);
    m_ui->id1186->verticalHeader()->hide();
    // Both columns in full beside the scroll bar.
    m_ui->id1186->setMinimumWidth(160 + 155 + 2 * m_ui->id1186->frameWidth() +
                                  m_ui->id1186->verticalScrollBar()->sizeHint().width());
    m_ui->id1186->verticalHeader()->setDefaultSectionSize(m_ui->id1186->fontMetrics().height() + 6);
    connect(m_ui->id1123, &QPushButton::clicked, this, controls::Guarded(this, &CDBImport::OnAssign));
    connect(m_ui->id1124, &QPushButton::clicked, this, controls::Guarded(this, &CDBImport::OnClear));
}

CDBImport::~CDBImport() = default;

void CDBImport::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDBImport::done(int result) {
    if (m_working)
        return;
    m_tempFolder.remove();
    if (m_sourceKind == transfer::ImportSource::Text)
        m_sourceReady = false;
    QDialog::done(result);
}

void CDBImport::OnInitDialog() {
    m_ui->id1186->setRowCount(0);
    for (int i = 0; i < m_target.fields.size(); ++i)
        SetListItemText(m_ui->id1186, m_target.fields[i], i, 0);
    m_ui->id1186->setFocus();
}

void CDBImport::SetListItemText(QTableWidget* list, const QString& text, int row, int column) {
    const QString shown = text.left(kMaxListText);
    if (column <= 0) {
        const int at = std::clamp(row, 0, list->rowCount());
        list->insertRow(at);
        list->setItem(at, 0, new QTableWidgetItem(shown));
        list->setItem(at, 1, new QTableWidgetItem(QString()));
        return;
    }
    if (row < 0 || row >= list->rowCount() || column >= list->columnCount())
        return;
    if (QTableWidgetItem* item = list->item(row, column))
        item->setText(shown);
    else
        list->setItem(row, column, new QTableWidgetItem(shown));
}

void CDBImport::onCommand(int id) {
    using C = controls::ImportCommand;
    switch (id) {
    case C::Schliessen:
        accept();
        break;
    case C::ExterneDatenbankOeffnen:
        OnOpenSource();
        break;
    case C::Hilfe:
        OnHilfe();
        break;
    case C::Speichern:
        OnSpeichern();
        break;
    default:
        break;
    }
}

void CDBImport::OnHilfe() {
    help::ShowChmHelp(m_target.helpPage);
}

void CDBImport::OnOpenSource() {
    const int previousKind = m_sourceKind;
    m_sourceKind = 0;
    int filterIndex = 1;
    // The dialog starts in the folder of the file opened last, as the dealer's files tend to be together.
    const QString lastFolder = ReadSetting(keys::ImportVerzeichnis);
    const QString start = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()
                              ? WithTrailingSlash(lastFolder) + m_target.initialName
                              : m_target.initialName;
    const QString path = ui::GetOpenFileName(this, resources::LoadString(5241), start, kSourceFilter, filterIndex);
    if (path.isEmpty()) {
        // A cancelled open changes nothing: the source opened before stays the one to save from.
        m_sourceKind = previousKind;
        return;
    }
    WriteSetting(keys::ImportVerzeichnis, QFileInfo(path).absolutePath());
    m_sourcePath = path;
    m_ui->id1188->setText(path);
    m_sourceKind = filterIndex;
    m_sourceReady = false;
    m_sourceReady = ReadSourceFields(path, m_ui->id1084, filterIndex) > 0;
}

int CDBImport::ReadSourceFields(const QString& path, QListWidget* list, int kind) {
    // Shown while an Access or Excel file is read, gone before the chooser shows.
    std::optional<SourceReadWatch> watch;
    const transfer::TableChooser choose = [this, &watch](CDaoDatabase& database) -> std::optional<QString> {
        watch.reset();
        CTabelleSelect select(this);
        select.Database = &database;
        if (select.exec() != QDialog::Accepted)
            return std::nullopt;
        return select.TableName;
    };
    transfer::SourceFields fields;
    switch (kind) {
    case transfer::ImportSource::Text: {
        transfer::TextImportOptions chosen;
        {
            CText_Import options(this);
            options.Path = path;
            options.Quotes = 0;
            if (options.exec() != QDialog::Accepted)
                return 0;
            chosen = options.options();
        }
        // No event loop runs while the file is read: the screen is brought up to date first, so that the
        // options dialog does not stay painted where it was.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const WaitCursor wait;
        const QString database = m_tempFolder.databasePath();
        if (database.isEmpty()) {
            fields.message = resources::LoadString(5214).arg(resources::LoadString(5261).arg(QDir::tempPath()));
            break;
        }
        const QScopedValueRollback<bool> working(m_working, true);
        fields = transfer::ReadTextSource(path, chosen, database, [this](int percent) { showProgress(percent, 100); });
        showProgress(0, 100);
        break;
    }
    case transfer::ImportSource::Access:
        watch.emplace(this, path);
        fields = transfer::ReadAccessSource(path, choose);
        watch.reset();
        break;
    case transfer::ImportSource::Dbase:
        fields = transfer::ReadDbaseSource(path);
        break;
    case transfer::ImportSource::Excel:
        watch.emplace(this, path);
        fields = transfer::ReadExcelSource(path, choose);
        watch.reset();
        break;
    default:
        return 0;
    }
    if (!fields.message.isEmpty())
        ui::MessageBox(this, fields.message, resources::LoadString(1000),
                       ui::MB_OK | (fields.result > 0 ? ui::MB_ICONWARNING : ui::MB_ICONERROR));
    if (fields.result > 0) {
        // The records are now elsewhere: a text import's earlier database is no longer needed.
        if (kind != transfer::ImportSource::Text)
            m_tempFolder.remove();
        m_readerCuts = fields.cutValues;
        m_droppedValues = fields.droppedValues;
        list->clear();
        list->addItems(fields.fieldNames);
        // A name longer than the list is wide can be read whole in its tool tip.
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setToolTip(list->item(i)->text());
        m_sourcePath = fields.sourcePath;
        if (kind != transfer::ImportSource::Dbase)
            m_sourceTable = fields.sourceTable;
    }
    return fields.result;
}

QList<int> CDBImport::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_ui->id1186->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CDBImport::OnAssign() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        ui::MessageBoxId(this, 1134, ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const QList<QListWidgetItem*> fields = m_ui->id1084->selectedItems();
    if (fields.isEmpty()) {
        ui::MessageBoxId(this, 1162, ui::MB_OK | ui::MB_ICONQUESTION);
        return;
    }
    for (int row : rows)
        SetListItemText(m_ui->id1186, fields.first()->text(), row, 1);
}

void CDBImport::OnClear() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        ui::MessageBoxId(this, 1134, ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    for (int row : rows)
        SetListItemText(m_ui->id1186, QString(), row, 1);
}

QList<transfer::FieldAssignment> CDBImport::assignments() const {
    QList<transfer::FieldAssignment> list;
    for (int row = 0; row < m_ui->id1186->rowCount(); ++row) {
        const QTableWidgetItem* target = m_ui->id1186->item(row, 0);
        const QTableWidgetItem* source = m_ui->id1186->item(row, 1);
        if (target && source && !source->text().isEmpty())
            list.append({target->text(), source->text()});
    }
    return list;
}

void CDBImport::showProgress(int step, int steps) {
    QProgressBar* bar = m_ui->id1191;
    if (bar->maximum() != steps)
        bar->setRange(0, steps);
    if (step == m_progress)
        return;
    m_progress = step;
    // Painting costs more than many records' work: between its ends the bar moves at most every 50 ms.
    const bool end = step <= 0 || step >= steps;
    if (!end && m_progressClock.isValid() && m_progressClock.elapsed() < 50)
        return;
    m_progressClock.start();
    bar->setValue(step);
    // No event loop runs during the work; the bar is painted now. What the window system asks to have
    // painted again is done too: the read window closes over this dialog just before the book is
    // written, and the window manager takes its frame away a moment later; without that, its picture,
    // "Abbrechen" and all, would stay on the screen until the closing message.
    bar->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CDBImport::OnSpeichern() {
    const QString caption = resources::LoadString(1000);
    if (m_sourceKind == 0 || !m_sourceReady) {
        ui::MessageBoxId(this, 5242, ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const QList<transfer::FieldAssignment> assigned = assignments();
    if (assigned.isEmpty()) {
        ui::MessageBoxId(this, 5243, ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const QString shownPath = m_ui->id1188->text();
    const QScopedValueRollback<bool> working(m_working, true);
    std::optional<WaitCursor> wait;
    wait.emplace();
    auto failed = [&](const QString& text) {
        wait.reset();
        showProgress(0, 200);
        ui::MessageBox(this, text, caption, ui::MB_OK | ui::MB_ICONERROR);
    };

    transfer::ImportSource source;
    std::optional<SourceReadWatch> watch;
    watch.emplace(this, m_sourcePath);
    const bool opened = source.open(m_sourceKind, m_sourcePath, m_sourceTable);
    watch.reset();
    if (!opened) {
        if (source.cancelled()) {
            // The user stopped the read: the book is as it was, and nothing needs saying.
            wait.reset();
            showProgress(0, 200);
            return;
        }
        failed(resources::LoadString(5245).arg(shownPath, source.error()));
        return;
    }
    for (const auto& [target, field] : assigned) {
        if (!source.fieldNames().contains(field, Qt::CaseInsensitive)) {
            failed(resources::LoadString(5244).arg(field));
            return;
        }
    }

    // First the whole source is read, then the book written, each half of the bar.
    std::unique_ptr<transfer::AddressBatch> batch = newBatch();
    const int records = std::max(source.recordCount(), 1);
    int cut = 0;
    showProgress(0, 200);
    if (!transfer::CollectAddresses(
            source, assigned, *batch, cut, [&](int read) { showProgress(std::min(100, read * 100 / records), 200); },
            m_sourceKind == transfer::ImportSource::Text ? m_readerCuts : QSet<QPair<int, int>>())) {
        failed(resources::LoadString(5245).arg(shownPath, source.error()));
        return;
    }
    const int missing = source.missingRecords();
    source.close();
    if (batch->size() == 0) {
        failed(resources::LoadString(5246));
        return;
    }
    const int total = batch->size();
    try {
        batch->appendTo(TargetPath, [&](int written) { showProgress(100 + written * 100 / total, 200); });
    } catch (const CDaoException& error) {
        // The book's transaction was rolled back: it is as it was before "Speichern".
        failed(resources::LoadString(5249).arg(error.GetDescription()));
        return;
    }
    QString text = total == 1 ? resources::LoadString(5247) : resources::LoadString(5248).arg(total);
    if (cut > 0)
        text +=
            QStringLiteral("\n\n") + (cut == 1 ? resources::LoadString(5264) : resources::LoadString(5250).arg(cut));
    const int dropped = m_sourceKind == transfer::ImportSource::Text ? m_droppedValues : 0;
    if (dropped > 0)
        text += QStringLiteral("\n\n") +
                (dropped == 1 ? resources::LoadString(5265) : resources::LoadString(5266).arg(dropped));
    // A dBase file cut short: what it lost was said at the open and is said again with the result.
    if (missing > 0)
        text += QStringLiteral("\n\n") +
                (missing == 1 ? resources::LoadString(5273) : resources::LoadString(5274).arg(missing));
    wait.reset();
    ui::MessageBox(this, text, caption, ui::MB_OK | ui::MB_ICONINFORMATION);
    showProgress(0, 200);
}
