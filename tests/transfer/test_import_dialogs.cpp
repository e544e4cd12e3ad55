// The address import as the dealer works it: the text options, the table chooser, the field assignment
// and the save into both address books, from each kind of source file.
#include "base/Settings.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/DaoFaultHook.h"
#include "resources/StringTable.h"
#include "tests/records/BookFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"
#include "tests/transfer/ImportSamples.h"
#include "transfer/CDBImportBehoerde.h"
#include "transfer/CDBImportKunden.h"
#include "transfer/CTabelleSelect.h"
#include "transfer/CText_Import.h"
#include "transfer/DaoRoutines.h"
#include "transfer/DatabaseSourceReader.h"
#include "transfer/TextSourceReader.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The table of the book's fields. Column 0 holds the field names and column 1 the source field
// assigned to each, and the tests read both columns through it.
QTableWidget* targets(QWidget* dialog) {
    return dialog->findChild<QTableWidget*>(QStringLiteral("id1186"));
}
// The list of source field names. The table chooser uses the same object name for its list of
// tables, so this helper serves both dialogs.
QListWidget* sourceList(QWidget* dialog) {
    return dialog->findChild<QListWidget*>(QStringLiteral("id1084"));
}
// Finds a child by its object name, "id" followed by the number. The result is null when no such
// child of type T exists, and click passes it on unchecked.
template <class T = QPushButton> T* control(QWidget* dialog, int id) {
    return dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
}
void click(QWidget* dialog, int id) {
    QTest::mouseClick(control(dialog, id), Qt::LeftButton);
}

// The button of the import dialog's toolbar that sends `command`.
QToolButton* importTool(QWidget* dialog, int command) {
    auto* toolbar = dialog->findChild<QToolBar*>(QStringLiteral("id22"));
    // Yields null when the toolbar itself is missing, so clickImportTool can report the failure
    // instead of clicking nothing.
    return toolbar ? toolbar->findChild<QToolButton*>(QStringLiteral("id%1").arg(command)) : nullptr;
}
void clickImportTool(QWidget* dialog, int command) {
    QToolButton* button = importTool(dialog, command);
    // A failed check returns only from this helper. The calling test goes on with its next step,
    // and the failure is recorded.
    QVERIFY2(button, qPrintable(QStringLiteral("no tool button id%1").arg(command)));
    QTest::mouseClick(button, Qt::LeftButton);
}

void selectTargets(QWidget* dialog, const QList<int>& rows) {
    QTableWidget* list = targets(dialog);
    // Clearing first makes the given rows the whole selection. Each index selects its full row, so
    // the rows may come in any order and a repeated row changes nothing.
    list->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Assigns source field `field` to the book's field `target`, as the user does.
void assign(QWidget* dialog, const QString& target, const QString& field) {
    // Matches the displayed name exactly and takes the first hit. A book field listed twice would
    // only ever get its first row.
    const QList<QTableWidgetItem*> rows = targets(dialog)->findItems(target, Qt::MatchExactly);
    QVERIFY2(!rows.isEmpty(), qPrintable(target));
    selectTargets(dialog, {rows.first()->row()});
    const QList<QListWidgetItem*> fields = sourceList(dialog)->findItems(field, Qt::MatchExactly);
    QVERIFY2(!fields.isEmpty(), qPrintable(field));
    // Only the one field stays selected before 1123, the assign button, is clicked. With several
    // rows selected the field goes into each of them, as assignToSeveralRowsAndKeepAcrossSources
    // shows.
    sourceList(dialog)->clearSelection();
    fields.first()->setSelected(true);
    click(dialog, 1123);
}

// What the user picks when opening a source: the file and the filter, the sheet or table in the chooser
// (when one is expected), and a change of the text options (OK is clicked after it).
struct Choice {
    QString path;
    // 1 is the text filter, and only for it does openSource expect the text options dialog.
    int filter = 1;
    // A null string means no table chooser is expected. An empty but non-null string would still
    // register the chooser handler.
    QString table = {};
    // Runs on the text options before OK. When it is empty, the guessed settings are taken as they
    // are.
    std::function<void(CText_Import*)> options = {};
};

// Opens a source in the import dialog; returns whether the text options were shown.
bool openSource(UiScript& script, QWidget* dialog, const Choice& choice) {
    // The path answer is queued before any click, because the open-file request comes from inside
    // the open tool's click.
    script.answerPath(choice.path, choice.filter);
    std::shared_ptr<bool> textShown;
    // Both modal handlers must be registered before clickImportTool, because the dialogs run
    // modally within that click and are handled there.
    if (choice.filter == 1) {
        textShown = onModal<CText_Import>([options = choice.options](CText_Import* text) {
            if (options)
                options(text);
            // OK, so whatever options just set is what the import reads with.
            click(text, 1);
        });
    }
    if (!choice.table.isNull()) {
        onModal<CTabelleSelect>([table = choice.table](CTabelleSelect* select) {
            const QList<QListWidgetItem*> items = sourceList(select)->findItems(table, Qt::MatchExactly);
            // When the table is not listed, the chooser's current item stays, and the chooser
            // starts on its first row.
            if (!items.isEmpty())
                sourceList(select)->setCurrentItem(items.first());
            click(select, 100);
        });
    }
    clickImportTool(dialog, 1001);
    // For any filter but 1 the pointer stays empty, so the result is false. For 1 it is true only
    // when the flag onModal returned is set.
    return textShown && *textShown;
}

// ";" as column separator, whatever the guess (two columns count as many ";" as line breaks).
void semicolons(CText_Import* text) {
    // This is the same index that textOptionsGuess expects the guess to pick for semicolon files.
    control<QComboBox>(text, 1182)->setCurrentIndex(15);
}

// Quotes taken off, so that a quoted value may hold the separator.
void withQuotes(CText_Import* text) {
    control<QCheckBox>(text, 1026)->click();
}

// The customers of the book as "Name|Vorname|Geburtstag|Strasse|PLZ|Ort|WBK|Gültigkeit EWB|Behörde".
QStringList customers() {
    QStringList rows;
    // Reads the book file itself rather than any list on screen, so the result shows what was
    // written. Rows come in the file's order, and the tests expect the fixture's rows first.
    for (const CKundeDaten& k : CKundeDaten::ReadAll(BookFixture::kundePath()))
        rows << QStringList{k.m_name, k.m_vorname, k.m_geburtstag,     k.m_strasse, k.m_plz,
                            k.m_ort,  k.m_wbk,     k.m_gueltigkeitEwb, k.m_behoerde}
                    .join(QLatin1Char('|'));
    return rows;
}
QStringList authorities() {
    QStringList rows;
    // Works the same way for the authority book, in the field order Name, Abteilung, Strasse, PLZ,
    // Ort.
    for (const CBehoerdeDaten& b : CBehoerdeDaten::ReadAll(BookFixture::behoerdePath()))
        rows << QStringList{b.m_name, b.m_abteilung, b.m_strasse, b.m_plz, b.m_ort}.join(QLatin1Char('|'));
    return rows;
}

QString imported(int count) {
    // Builds the first part of the closing message. Exactly one address gives string 5247; any
    // other count gives 5248 with the count filled in, so imported(600) puts 600 into 5248, and
    // imported(0) also takes 5248.
    return count == 1 ? resources::LoadString(5247) : resources::LoadString(5248).arg(count);
}

// Nine values per customer, listed in the field order that customers() joins.
const QList<QStringList> kTwoCustomers = {
    {"Meier", "Hans", "02.01.1980", "Weg 1", "10115", "Berlin", "WBK 1/2", "31.12.2030", "LRA Berlin"},
    {"Ahrens", "Eva", "01.12.1990", "Allee 5", "80331", "München", "WBK 7", "01.06.2029", "KVR München"},
};

// The customer import shown on a book of the two customers above, which `before` keeps.
struct CustomerImport {
    // Declared first, so the fixture is built before the dialog and destroyed after it, since
    // members go in reverse order.
    BookFixture fixture;
    QStringList before;
    CDBImportKunden dialog;
    CustomerImport() {
        // The book is written before `before` is read and before the dialog is shown, so `before`
        // holds the rows written here.
        BookFixture::kunden(kTwoCustomers);
        before = customers();
        // Set before show. Dialogs opened from a book's Import button get the book's path
        // themselves, as importEachKindIntoTheCustomerBook checks.
        dialog.TargetPath = BookFixture::kundePath();
        dialog.show();
    }
};

// Calls `seen` with every event sent to `watched` while it lives.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, std::function<void(QEvent*)> seen) : m_watched(watched), m_seen(std::move(seen)) {
        // The watched object must outlive the spy, because the destructor removes the filter from
        // it.
        m_watched->installEventFilter(this);
    }
    ~EventSpy() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // Only the watched object's events reach m_seen.
        if (object == m_watched)
            m_seen(event);
        // Returning false lets every event go on to its target, so the spy does not change what
        // the dialog does.
        return false;
    }

private:
    QObject* m_watched;
    std::function<void(QEvent*)> m_seen;
};

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows, and the slot of the same
// name without that ending runs once per row.
class TestImportDialogs : public QObject {
    Q_OBJECT
private slots:
    void textOptionsGuess_data();
    void textOptionsGuess();
    void textOptionsRefuseEqualSeparators();
    void textOptionsMaximumLength_data();
    void textOptionsMaximumLength();
    void tableChooserListsAndPicks();
    void importDialogsStartEmpty();
    void selectionMessages();
    void assignToSeveralRowsAndKeepAcrossSources();
    void closingRemovesTheTemporaryDatabase();
    void openDialogStartsInTheFolderUsedLast();
    void textOptionsAreGoneWhileTheFileIsRead();
    void longFieldNamesCanBeReadWhole();
    void filterIndexRulesOverTheExtension();
    void importEachKindIntoTheCustomerBook_data();
    void importEachKindIntoTheCustomerBook();
    void importIntoTheAuthorityBookFromItsButton();
    void saveNeedsASourceAndAnAssignment();
    void errorOnThe500thRecordKeepsTheBook();
    void badFilesLeaveTheBookUnchanged_data();
    void badFilesLeaveTheBookUnchanged();
    void closingMessageCountsWhatWasChanged_data();
    void closingMessageCountsWhatWasChanged();
    void faultsOfTheFileAreNamedBeforeAndAfterTheImport_data();
    void faultsOfTheFileAreNamedBeforeAndAfterTheImport();
    void readingAnOutsideFileCanBeCancelled();
    void whatTheReadWindowCoveredIsShownAgainWhileTheBookIsWritten();
    void snapshot();
};

void TestImportDialogs::textOptionsGuess_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("header");
    // Index 15 stands for ";" here, as in semicolons(). Row separator index 0 is Return, the first
    // item of its list.
    QTest::newRow("semicolons") << QByteArray("Name;Vorname;Ort\r\nMeier;Hans;Bonn\r\nZeller;Otto;Köln\r\n") << 15 << 0
                                << true;
    // As many CR LF pairs as semicolons: the row separator is never preset as the column separator.
    QTest::newRow("two columns, CR LF counts the same") << QByteArray("Name;Ort\r\na;b\r\n") << 15 << 0 << true;
    // With nothing to count but line breaks, the column guess stays at index 1, Tab. That is the
    // same as for tab-separated text and what OK gives for an empty file.
    QTest::newRow("one column: only line breaks") << QByteArray("Name\r\nMeier\r\n") << 1 << 0 << true;
    // One comma and one semicolon give index 2, so the comma is chosen.
    QTest::newRow("commas before semicolons") << QByteArray("a,b;c") << 2 << 0 << true;
    // Blanks are the most frequent sign here, and points and hyphens also occur, yet the guess
    // must be index 14.
    QTest::newRow("blanks, points and hyphens never") << QByteArray("a b c. d-e!f g h:i") << 14 << 0 << true;
    QTest::newRow("tabs") << QByteArray("a\tb\tc\r\n1\t2\t3\r\n") << 1 << 0 << true;
    // An empty file: no selection, and the presets (Tab, Return, no header line) stand on OK.
    QTest::newRow("empty") << QByteArray() << -1 << -1 << false;
}

void TestImportDialogs::textOptionsGuess() {
    QFETCH(QByteArray, content);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, header);
    BookFixture fixture;
    CText_Import dialog;
    // Each data row writes its own file into the fixture's temporary folder.
    dialog.Path = fixture.temp.write(QStringLiteral("datei.csv"), content);
    dialog.show();
    // Both lists are filled by the time the dialog shows: 32 column separators, and a row list
    // that starts with Return.
    QCOMPARE(control<QComboBox>(&dialog, 1182)->count(), 32);
    QCOMPARE(control<QComboBox>(&dialog, 1183)->itemText(0), QStringLiteral("Return  ¶"));
    QCOMPARE(control<QComboBox>(&dialog, 1182)->currentIndex(), column);
    QCOMPARE(control<QComboBox>(&dialog, 1183)->currentIndex(), row);
    QCOMPARE(control<QCheckBox>(&dialog, 1192)->isChecked(), header);
    // The maximum field length is preset to 254 whatever the guess.
    QCOMPARE(control<QLineEdit>(&dialog, 1178)->text(), QStringLiteral("254"));
    // In the preview, tabs show as » and line ends as ¶, so only the rows containing tabs check
    // it.
    if (content.contains('\t'))
        QVERIFY(control<QPlainTextEdit>(&dialog, 1024)->toPlainText().startsWith(QStringLiteral("a»b»c¶")));
    click(&dialog, 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const transfer::TextImportOptions options = dialog.options();
    // The empty file leaves the column list without a selection (-1), and OK turns that into 1,
    // the Tab preset.
    QCOMPARE(options.columnSeparator, column < 0 ? 1 : column);
    // Every row ends with row separator 0, Return. Header and quotes come straight from their
    // boxes.
    QCOMPARE(options.rowSeparator, 0);
    QCOMPARE(options.header, header);
    QCOMPARE(options.quotes, false);
    // No row, the empty file included, may raise a message.
    QVERIFY(fixture.script.messages().isEmpty());
}

void TestImportDialogs::textOptionsRefuseEqualSeparators() {
    BookFixture fixture;
    CText_Import dialog;
    dialog.Path = fixture.temp.write(QStringLiteral("datei.csv"), "a;b;c\r\n1;2;3\r\n");
    dialog.show();
    auto* columns = control<QComboBox>(&dialog, 1182);
    auto* rows = control<QComboBox>(&dialog, 1183);
    // Choosing the same index as the guessed column separator is refused with 1131, and the row
    // list goes back to 0.
    rows->setCurrentIndex(15);
    QCOMPARE(fixture.script.messages(), QStringList{resources::LoadString(1131)});
    QCOMPARE(rows->currentIndex(), 0);
    // Setting the column list to the row's 0 gives the second message, and the column list returns
    // to its guessed 15.
    columns->setCurrentIndex(0);
    QCOMPARE(fixture.script.messages().size(), 2);
    QCOMPARE(columns->currentIndex(), 15);
    // The column list moves to 2 first, so the row list may then take 15 without a third message.
    // The order of these two steps matters.
    columns->setCurrentIndex(2);
    rows->setCurrentIndex(15);
    QCOMPARE(fixture.script.messages().size(), 2);
    // The header box starts checked by the guess and the quotes box unchecked, so one click each
    // gives header false and quotes true below.
    control<QCheckBox>(&dialog, 1192)->click();
    control<QCheckBox>(&dialog, 1026)->click();
    // 1038 is the help button in every dialog here. The fixture records the page asked for in
    // helpPages.
    click(&dialog, 1038);
    QCOMPARE(fixture.helpPages, QStringList{"Text_Import.htm"});
    click(&dialog, 1);
    QCOMPARE(dialog.options().columnSeparator, 2);
    QCOMPARE(dialog.options().rowSeparator, 15);
    QCOMPARE(dialog.options().header, false);
    QCOMPARE(dialog.options().quotes, true);
}

void TestImportDialogs::textOptionsMaximumLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    // The rows map typed text to the length OK stores. Zero, an empty field or no digits give the
    // preset 254; more than 1024 gives 1024; otherwise the leading digits count, so "80 Zeichen"
    // gives 80.
    QTest::newRow("zero") << "0" << 254;
    QTest::newRow("empty") << "" << 254;
    QTest::newRow("no digits") << "viel" << 254;
    QTest::newRow("too long") << "5000" << 1024;
    QTest::newRow("kept") << "100" << 100;
    QTest::newRow("leading digits") << "80 Zeichen" << 80;
}

void TestImportDialogs::textOptionsMaximumLength() {
    QFETCH(QString, text);
    QFETCH(int, length);
    BookFixture fixture;
    CText_Import dialog;
    dialog.Path = fixture.temp.write(QStringLiteral("datei.csv"), "a;b\r\n");
    dialog.show();
    control<QLineEdit>(&dialog, 1178)->setText(text);
    click(&dialog, 1);
    // Checked both in the public field and in options(), and the two must agree.
    QCOMPARE(dialog.MaxFieldLength, length);
    QCOMPARE(dialog.options().maxFieldLength, length);
}

void TestImportDialogs::tableChooserListsAndPicks() {
    BookFixture fixture;
    CDaoDatabase workbook;
    // The sample workbook is opened through transfer::ExcelConnect. The three choosers below share
    // it until Close.
    workbook.Open(QString(), false, true, transfer::ExcelConnect(sample("SampleSS.xls")));
    {
        CTabelleSelect select;
        select.Database = &workbook;
        select.show();
        // The sheets are listed in workbook order with the first current, so accepting at once
        // returns the first sheet.
        QCOMPARE(columnTexts(sourceList(&select), 0), (QStringList{"First Sheet", "Sheet Number 2", "Sheet3"}));
        QCOMPARE(sourceList(&select)->currentRow(), 0);
        // Help is clicked first; the accept that follows still works, so help leaves the chooser
        // open.
        click(&select, 1038);
        click(&select, 100);
        QCOMPARE(select.result(), int(QDialog::Accepted));
        QCOMPARE(select.TableName, QStringLiteral("First Sheet"));
    }
    {
        CTabelleSelect select;
        select.Database = &workbook;
        select.show();
        QListWidgetItem* second = sourceList(&select)->item(1);
        const QRect place = sourceList(&select)->visualItemRect(second);
        // A single click makes the second row current, then a double click at the same point
        // accepts without the button.
        QTest::mouseClick(sourceList(&select)->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(sourceList(&select)->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(select.result(), int(QDialog::Accepted));
        QCOMPARE(select.TableName, QStringLiteral("Sheet Number 2"));
    }
    {
        CTabelleSelect select;
        select.Database = &workbook;
        select.show();
        // 2 cancels, giving Rejected; TableName is not checked here.
        click(&select, 2);
        QCOMPARE(select.result(), int(QDialog::Rejected));
    }
    workbook.Close();
    // Only one help page is recorded across three choosers, since help was clicked once.
    QCOMPARE(fixture.helpPages, QStringList{"Tabelle_auswahl.htm"});

    // A database without tables of its own: nothing to select, and "Auswählen" gives an empty name.
    std::unique_ptr<CDaoDatabase> empty;
    // CreateDaoDatabase reports success as 1 here. The new file has no tables of its own.
    QCOMPARE(transfer::CreateDaoDatabase(empty, fixture.temp.file(QStringLiteral("leer.db")), dao::dbVersion40), 1);
    CTabelleSelect select;
    select.Database = empty.get();
    select.show();
    QCOMPARE(sourceList(&select)->count(), 0);
    // Accepting an empty list still returns Accepted, and TableName stays empty.
    click(&select, 100);
    QCOMPARE(select.result(), int(QDialog::Accepted));
    QVERIFY(select.TableName.isEmpty());
    // Closed with the routine that pairs with CreateDaoDatabase.
    transfer::CloseDaoDatabase(empty);
}

void TestImportDialogs::importDialogsStartEmpty() {
    BookFixture fixture;
    CDBImportBehoerde behoerde;
    behoerde.show();
    // Field names come in alphabetical order, and no field is assigned yet.
    QCOMPARE(columnTexts(targets(&behoerde), 0), (QStringList{"Abteilung", "Name", "Ort", "PLZ", "Strasse"}));
    QCOMPARE(columnTexts(targets(&behoerde), 1), QStringList(5, QString()));
    QCOMPARE(targets(&behoerde)->horizontalHeaderItem(0)->text(), QStringLiteral("Feldname"));
    QCOMPARE(targets(&behoerde)->horizontalHeaderItem(1)->text(), QStringLiteral("Feld Zuordnung"));
    // The source label shows "<Datenbank>" until a source is opened, and sourceKind 0 means there
    // is none.
    QCOMPARE(control<QLabel>(&behoerde, 1188)->text(), QStringLiteral("<Datenbank>"));
    QCOMPARE(behoerde.sourceKind(), 0);
    QCOMPARE(importTool(&behoerde, 12)->toolTip(), QStringLiteral("Diese Dialogbox Schließen"));
    QCOMPARE(importTool(&behoerde, 1000)->toolTip(), QStringLiteral("Zugeordnete Daten in Datenbank speichern!"));
    QCOMPARE(importTool(&behoerde, 1001)->toolTip(), QStringLiteral("Externe Datenbank öffnen!"));
    QCOMPARE(importTool(&behoerde, 1038)->toolTip(), QStringLiteral("Hilfe zum Import einer externen Datenbank"));
    // Each dialog's help tool names its own page, and both pages land in helpPages in click order.
    clickImportTool(&behoerde, 1038);

    CDBImportKunden kunden;
    kunden.show();
    QCOMPARE(columnTexts(targets(&kunden), 0), (QStringList{"Behörde", "Geburtstag", "Gültigkeit EWB", "Name", "Ort",
                                                            "PLZ", "Strasse", "Vorname", "WBK"}));
    clickImportTool(&kunden, 1038);
    QCOMPARE(fixture.helpPages, (QStringList{"DBImportBehoerde.htm", "DBImportKunden.htm"}));

    // A cancelled open dialog changes nothing; it was asked with the initial name and the four filters.
    clickImportTool(&kunden, 1001);
    // The request offers "*.csv" with no folder, because no import folder has been used in this
    // fixture yet.
    QCOMPARE(fixture.script.requests().last().kind, ui::Request::OpenFile);
    QCOMPARE(fixture.script.requests().last().text, QStringLiteral("*.csv"));
    QCOMPARE(fixture.script.requests().last().filter.split(QStringLiteral(";;")).size(), 4);
    QCOMPARE(kunden.sourceKind(), 0);
    clickImportTool(&kunden, 12);
    // The close tool accepts the dialog rather than rejecting it.
    QCOMPARE(kunden.result(), int(QDialog::Accepted));
}

void TestImportDialogs::selectionMessages() {
    BookFixture fixture;
    CDBImportKunden dialog;
    dialog.show();
    // Nothing selected, also nothing assigned: 1134 for both buttons.
    click(&dialog, 1124);
    click(&dialog, 1123);
    // A row but no source field: 1162.
    selectTargets(&dialog, {0});
    // Once a row is selected, the assign button complains about the missing source field instead.
    click(&dialog, 1123);
    QCOMPARE(fixture.script.messages(),
             (QStringList{resources::LoadString(1134), resources::LoadString(1134), resources::LoadString(1162)}));
    // Each message is asked with OK only and a question icon.
    QCOMPARE(fixture.script.requests().last().type, unsigned(ui::MB_OK | ui::MB_ICONQUESTION));
    // None of the refused clicks assigned anything.
    QCOMPARE(columnTexts(targets(&dialog), 1), QStringList(9, QString()));
}

void TestImportDialogs::assignToSeveralRowsAndKeepAcrossSources() {
    BookFixture fixture;
    BookFixture::kunden(kTwoCustomers);
    CDBImportKunden dialog;
    dialog.TargetPath = BookFixture::kundePath();
    dialog.show();
    // withQuotes is used because the sample's values are quoted. True here means the text options
    // were shown.
    QVERIFY(openSource(fixture.script, &dialog, {sample("uk-20.csv"), 1, {}, withQuotes}));
    QCOMPARE(dialog.sourceKind(), 1);
    // Text is loaded into a temporary database whose table is "Temp". sourcePath names that
    // database, not the text file.
    QCOMPARE(dialog.sourceTable(), QStringLiteral("Temp"));
    // The temporary database is in a private folder outside the data folder, which a backup copies.
    QVERIFY(QFile::exists(dialog.sourcePath()));
    QVERIFY(!dialog.sourcePath().startsWith(DataFolder));
    // No database may be left at the path the data folder would have given either.
    QVERIFY(!QFile::exists(transfer::TempDatabasePath(DataFolder)));
    // Neither group nor others may read or enter the folder that holds the copied addresses.
    QCOMPARE(QFileInfo(QFileInfo(dialog.sourcePath()).absolutePath()).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    // Kept to check below that the folder goes away when the source changes.
    const QString tempDatabase = dialog.sourcePath();
    // The label shows the file the user picked, not the temporary database.
    QCOMPARE(control<QLabel>(&dialog, 1188)->text(), sample("uk-20.csv"));
    QCOMPARE(sourceList(&dialog)->count(), 11);
    QCOMPARE(sourceList(&dialog)->item(0)->text(), QStringLiteral("address")); // sorted

    // Three rows, one field: the field goes into all three.
    selectTargets(&dialog, {0, 3, 8});
    sourceList(&dialog)->findItems(QStringLiteral("city"), Qt::MatchExactly).first()->setSelected(true);
    click(&dialog, 1123);
    // Rows 0, 3 and 8 of the alphabetical list each show "city", and the others stay empty.
    QCOMPARE(columnTexts(targets(&dialog), 1), (QStringList{"city", "", "", "city", "", "", "", "", "city"}));
    selectTargets(&dialog, {3});
    // 1124 removes the assignment of the selected row only.
    click(&dialog, 1124);
    QCOMPARE(columnTexts(targets(&dialog), 1), (QStringList{"city", "", "", "", "", "", "", "", "city"}));

    // Another source: its names replace the list, the assignments stay, also without such a field.
    openSource(fixture.script, &dialog, {sample("Adressen.mdb"), 2, QStringLiteral("Adressen")});
    QCOMPARE(dialog.sourceKind(), 2);
    QCOMPARE(dialog.sourceTable(), QStringLiteral("Adressen"));
    QCOMPARE(sourceList(&dialog)->count(), 7);
    // Assignments are kept by name, so "city" stays although the new list of 7 fields lacks it.
    QCOMPARE(columnTexts(targets(&dialog), 1), (QStringList{"city", "", "", "", "", "", "", "", "city"}));
    fixture.script.clear();
    // A save with an assignment the source lacks is refused with 5244 naming the field, and the
    // book keeps its two customers.
    clickImportTool(&dialog, 1000);
    QCOMPARE(fixture.script.messages(), QStringList{resources::LoadString(5244).arg(QStringLiteral("city"))});
    QCOMPARE(CKundeDaten::Count(BookFixture::kundePath()), 2);
    // Once the text's records are no longer the source, and at the latest when the dialog closes, the
    // customers' plain copy is gone with its folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(tempDatabase).absolutePath()));
}

void TestImportDialogs::closingRemovesTheTemporaryDatabase() {
    BookFixture fixture;
    CDBImportKunden dialog;
    dialog.TargetPath = BookFixture::kundePath();
    dialog.show();
    QVERIFY(openSource(fixture.script, &dialog,
                       {fixture.temp.write(QStringLiteral("k.csv"), "Name;Ort\r\nMeier;Bonn\r\n"), 1, {}, semicolons}));
    QCOMPARE(sourceList(&dialog)->count(), 2);
    const QString folder = QFileInfo(dialog.sourcePath()).absolutePath();
    QVERIFY(QFile::exists(dialog.sourcePath()));
    // The close tool accepts the dialog, and the temporary folder must be gone right after.
    clickImportTool(&dialog, 12);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!QFileInfo::exists(folder));
    // No entry named like the temporary database, hidden ones included, may stay in the data
    // folder.
    QVERIFY(QDir(DataFolder).entryList({QStringLiteral("*tmpdb*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

void TestImportDialogs::openDialogStartsInTheFolderUsedLast() {
    BookFixture fixture;
    // Written into a subfolder, so the folder remembered below is the file's own.
    const QString first = fixture.temp.write(QStringLiteral("Kunden/alt/k.csv"), "Name;Ort\r\nMeier;Bonn\r\n");
    {
        CDBImportKunden dialog;
        dialog.show();
        // Only the path matters here, and the options are taken as guessed.
        openSource(fixture.script, &dialog, {first, 1});
        QCOMPARE(fixture.script.requests().first().kind, ui::Request::OpenFile);
        QCOMPARE(fixture.script.requests().first().text, QStringLiteral("*.csv"));
        fixture.script.clear();
        // This second open is cancelled; its request already starts in the folder of the file used
        // before.
        clickImportTool(&dialog, 1001); // cancelled
        QCOMPARE(fixture.script.requests().last().text, QFileInfo(first).absolutePath() + QStringLiteral("/*.csv"));
    }
    // Kept in the settings: the next import, in the other book too, starts there.
    QCOMPARE(ReadSetting(keys::ImportVerzeichnis), QFileInfo(first).absolutePath());
    fixture.script.clear();
    CDBImportBehoerde behoerde;
    behoerde.show();
    clickImportTool(&behoerde, 1001);
    // The authority dialog asks for "*.CSV" in capitals where the customer dialog asks for
    // "*.csv", and both carry the remembered folder.
    QCOMPARE(fixture.script.requests().last().text, QFileInfo(first).absolutePath() + QStringLiteral("/*.CSV"));
    // A folder that is gone no longer counts.
    QVERIFY(QDir(QFileInfo(first).absolutePath()).removeRecursively());
    clickImportTool(&behoerde, 1001);
    // With the folder gone, the request falls back to the bare pattern.
    QCOMPARE(fixture.script.requests().last().text, QStringLiteral("*.CSV"));
}

void TestImportDialogs::textOptionsAreGoneWhileTheFileIsRead() {
    BookFixture fixture;
    QByteArray text = "Name;Vorname;Ort\r\n";
    // 300 records, so the progress bar moves while the file is read.
    for (int i = 0; i < 300; ++i)
        text += "M\xc3\xbcller " + QByteArray::number(i) + ";J\xc3\xb6rg;K\xc3\xb6ln\r\n";
    CDBImportKunden dialog;
    dialog.show();
    int steps = 0;
    int optionsSeen = 0;
    // Each non-zero value of the bar counts as a step. At that moment no text options window may
    // be among the top-level widgets; a value of 0 is not counted.
    connect(control<QProgressBar>(&dialog, 1191), &QProgressBar::valueChanged, &dialog, [&](int value) {
        if (value == 0)
            return;
        ++steps;
        for (QWidget* widget : QApplication::topLevelWidgets())
            optionsSeen += qobject_cast<CText_Import*>(widget) ? 1 : 0;
    });
    QVERIFY(openSource(fixture.script, &dialog, {fixture.temp.write(QStringLiteral("viele.csv"), text), 1}));
    // Without any steps, the check below would pass with nothing measured.
    QVERIFY(steps > 0);
    QCOMPARE(optionsSeen, 0);
}

void TestImportDialogs::longFieldNamesCanBeReadWhole() {
    BookFixture fixture;
    // A name too long for one line of the list, so the tooltip must carry it whole.
    const QString longName = QStringLiteral("Anschrift laut Waffenbesitzkarte (Straße und Hausnummer)");
    CDBImportKunden dialog;
    dialog.show();
    openSource(fixture.script, &dialog,
               {fixture.temp.write(QStringLiteral("k.csv"), "Name;" + longName.toUtf8() + "\r\nMeier;Weg 1\r\n"),
                1,
                {},
                semicolons});
    const QList<QListWidgetItem*> items = sourceList(&dialog)->findItems(longName, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // The item's text and its tooltip both hold the full name.
    QCOMPARE(items.first()->toolTip(), longName);
}

void TestImportDialogs::filterIndexRulesOverTheExtension() {
    BookFixture fixture;
    CDBImportKunden dialog;
    dialog.show();
    // An Access file chosen under "Text CSV" is read as delimited text.
    const QString mdb = fixture.temp.write(QStringLiteral("kunden.mdb"), "Name;Ort;PLZ\r\nMeier;Bonn;1\r\n");
    QVERIFY(openSource(fixture.script, &dialog, {mdb, 1}));
    QCOMPARE(dialog.sourceKind(), 1);
    // The three names come from the file's first line, so it was split as delimited text.
    QCOMPARE(columnTexts(sourceList(&dialog), 0), (QStringList{"Name", "Ort", "PLZ"}));
    // A text file chosen under "dBase" is read as dBase: a message, and the list keeps its names.
    const QString csv = fixture.temp.write(QStringLiteral("kunden.csv"), "Name;Ort;PLZ\r\nMeier;Bonn;1\r\n");
    fixture.script.clear();
    // Filter 3 shows no text options, so openSource returns false. The kind switches to 3, but the
    // file cannot be read that way, and 5262 names the path.
    QVERIFY(!openSource(fixture.script, &dialog, {csv, 3}));
    QCOMPARE(dialog.sourceKind(), 3);
    QCOMPARE(fixture.script.messages(), QStringList{resources::LoadString(5262).arg(csv)});
    // The field list still shows the names from the text read before.
    QCOMPARE(columnTexts(sourceList(&dialog), 0), (QStringList{"Name", "Ort", "PLZ"}));
}

void TestImportDialogs::importEachKindIntoTheCustomerBook_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("assignments"); // book field=source field
    QTest::addColumn<QStringList>("expected");
    // A null QString, so openSource registers no chooser for rows without a table.
    const QString noTable;
    // Three data lines, the last holding only separators. That line brings no address, so two rows
    // are expected.
    QTest::newRow("text in Windows-1252") << "kunden.csv"
                                          << QByteArray("Name;Vorname;Ort\r\nM\xfcller;J\xfcrgen;K\xf6ln\r\nStra\xdf"
                                                        "er;;D\xfcren\r\n;;\r\n")
                                          << 1 << noTable << QStringList{"Name=Name", "Vorname=Vorname", "Ort=Ort"}
                                          << QStringList{"Müller|Jürgen||||Köln|||", "Straßer|||||Düren|||"};
    // Line ends are LF only and the values are quoted. One source field may feed two book fields,
    // here Ort into both Ort and Behörde.
    QTest::newRow("text in UTF-8, quoted")
        << "kunden.csv" << QByteArray("\"Name\";\"Ort\"\n\"Müller, Hans\";\"Köln\"\n") << 1 << noTable
        << QStringList{"Name=Name", "Ort=Ort", "Behörde=Ort"} << QStringList{"Müller, Hans|||||Köln|||Köln"};
    // Empty content means the sample file is read as it is, and only its first record is compared.
    QTest::newRow("text sample") << "uk-20.csv" << QByteArray() << 1 << noTable
                                 << QStringList{"Name=last_name", "Vorname=first_name", "Ort=city", "PLZ=postal"}
                                 << QStringList{"Tomkiewicz|Aleshia|||CT2 7PP|St. Stephens Ward|||"};
    QTest::newRow("Access, Jet 4") << "Adressen.mdb" << QByteArray() << 2 << "Adressen"
                                   << QStringList{"Name=FamilienName", "Vorname=Vorname", "Strasse=Strasse", "PLZ=PLZ",
                                                  "Ort=Ort"}
                                   << QStringList{"Maier|Markus||Teststraße 2|70000|Stuttgart|||",
                                                  "Müller|Lisa||Neuerweg 4|80000|München|||"};
    // Nine bytes replace nine, so nothing after them in the file moves.
    QByteArray jet3 = bytesOf(sample("testV1997.mdb"));
    jet3.replace("hijklmnop", "h\xe4\xf6\xfc\xdfklmn");
    QTest::newRow("Access, Jet 3 in its code page")
        << "jet3.mdb" << jet3 << 2 << "Table1" << QStringList{"Name=B", "Vorname=A", "Geburtstag=G"}
        << QStringList{"b|a|12.12.1981||||||", "häöüßklmn|abcdefg|21.09.1974||||||"};
    QTest::newRow("dBase III") << "people.dbf" << QByteArray() << 3 << noTable
                               << QStringList{"Name=NAME", "Geburtstag=BIRTHDATE"}
                               << QStringList{"Alice||01.03.1987||||||", "Bob||12.11.1980||||||"};
    QTest::newRow("dBase in DOS code page 850")
        << "dos850.dbf" << dbaseFile(0x02, {"M\x81ller", "Gr\x94\xe1"}) << 3 << noTable << QStringList{"Name=NAME"}
        << QStringList{"Müller||||||||", "Größ||||||||"};
    QTest::newRow("Excel, written by Calc")
        << "Adressen_Calc.xls" << QByteArray() << 4 << "Kunden"
        << QStringList{"Name=Name", "Vorname=Vorname", "Geburtstag=Geburtstag",         "Strasse=Straße", "PLZ=PLZ",
                       "Ort=Ort",   "WBK=WBK",         "Gültigkeit EWB=Gültigkeit EWB", "Behörde=Behörde"}
        << QStringList{"Müller|Jürgen|02.01.1980|Hauptstraße 5|10115|Köln|WBK 1/2|31.12.2030|LRA Köln",
                       "Weiß|Grete|15.07.1975|Mühlenweg 12|80331|München|WBK 7|01.06.2029|KVR München",
                       "Øberg|Łukasz|01.12.1990|Allee 5|1067|Dresden|||Stadt Dresden – Waffenbehörde"};
    // The chooser picks the second of several sheets by its name.
    QTest::newRow("Excel") << "SampleSS.xls" << QByteArray() << 4 << "Sheet Number 2"
                           << QStringList{"Name=Start of 2nd sheet", "Ort=F2"}
                           << QStringList{"Sheet 2 row 2||||||||", "I'm in bold blue, on a yellow background||||||||",
                                          "cb=1|||||cb=10|||", "1|||||10|||"};
}

void TestImportDialogs::importEachKindIntoTheCustomerBook() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, filter);
    QFETCH(QString, table);
    QFETCH(QStringList, assignments);
    QFETCH(QStringList, expected);
    BookFixture fixture;
    BookFixture::kunden(kTwoCustomers);
    const QStringList before = customers();
    // Rows with content are written to the temporary folder under the row's file name; the others
    // read the sample file.
    const QString path = content.isEmpty() ? sample(qPrintable(file)) : fixture.temp.write(file, content);
    // Every .csv row has quotes taken off. Other kinds show no text options, so the function does
    // not run for them.
    const bool quoted = file.endsWith(QLatin1String(".csv"));

    // Through the book's Import button, which reloads the list afterwards.
    auto book = BookFixture::open<CAdr_Kunde>();
    // 4445 is the book's Import tool, and it must be enabled before it is clicked.
    QVERIFY(toolButton(book.get(), 4445)->isEnabled());
    // The handler runs while the import dialog is modal inside clickTool. done is awaited below
    // with a timeout, so a dialog that never shows fails instead of hanging.
    auto done = onModal<CDBImportKunden>([&](CDBImportKunden* dialog) {
        // The book sets its own path before the dialog shows.
        QCOMPARE(dialog->TargetPath, BookFixture::kundePath());
        openSource(fixture.script, dialog,
                   {path, filter, table, quoted ? std::function<void(CText_Import*)>(withQuotes) : nullptr});
        for (const QString& pair : assignments)
            assign(dialog, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        // Messages from the open are dropped, so only the save's closing message is compared.
        fixture.script.clear();
        clickImportTool(dialog, 1000);
        // Closed inside the handler, so the modal loop returns and the book can reload.
        clickImportTool(dialog, 12);
    });
    clickTool(book.get(), 4445);
    QTRY_VERIFY_WITH_TIMEOUT(*done, testwait::kHangGuardMs);
    const QStringList after = customers();
    // Imported rows are appended, and the two fixture rows stay first and unchanged.
    QCOMPARE(after.mid(0, 2), before);
    // The sample of twenty gives its first record; the others are checked by their count.
    QCOMPARE(after.size(), 2 + (file == QLatin1String("uk-20.csv") ? 20 : int(expected.size())));
    QCOMPARE(after.mid(2, expected.size()), expected);
    QCOMPARE(fixture.script.messages(), QStringList{imported(after.size() - 2)});
    // After the dialog closes, the book's list has one row per customer in the file, so it was
    // reloaded.
    QCOMPARE(book->list()->rowCount(), after.size());
}

void TestImportDialogs::importIntoTheAuthorityBookFromItsButton() {
    BookFixture fixture;
    BookFixture::behoerden({{"Landratsamt Nord", "Waffenrecht", "Hauptstr. 1", "12345", "Nordstadt"}});
    // The last line has no line break and is still read.
    const QString csv = fixture.temp.write(
        QStringLiteral("aemter.csv"),
        "Amt;Abteilung;Strasse;PLZ;Ort\r\nOrdnungsamt Düren;Waffen;Markt 1;52349;Düren\r\nKVR;;Ring 2;80331;München");
    auto book = BookFixture::open<CAdr_Behoerde>();
    auto done = onModal<CDBImportBehoerde>([&](CDBImportBehoerde* dialog) {
        QCOMPARE(dialog->TargetPath, BookFixture::behoerdePath());
        openSource(fixture.script, dialog, {csv, 1});
        // Four fields have the same name in both. The book's Name takes the file's "Amt".
        for (const char* field : {"Abteilung", "Strasse", "PLZ", "Ort"})
            assign(dialog, QString::fromLatin1(field), QString::fromLatin1(field));
        assign(dialog, QStringLiteral("Name"), QStringLiteral("Amt"));
        clickImportTool(dialog, 1000);
        dialog->reject(); // closed by its window's box: the book reloads all the same
    });
    clickTool(book.get(), 4445);
    QTRY_VERIFY_WITH_TIMEOUT(*done, testwait::kHangGuardMs);
    QCOMPARE(authorities(), (QStringList{"Landratsamt Nord|Waffenrecht|Hauptstr. 1|12345|Nordstadt",
                                         "Ordnungsamt Düren|Waffen|Markt 1|52349|Düren", "KVR||Ring 2|80331|München"}));
    QCOMPARE(fixture.script.messages(), QStringList{imported(2)});
    // The list's second column shows the names, reloaded although the dialog was rejected.
    QCOMPARE(columnTexts(book->list(), 1), (QStringList{"Landratsamt Nord", "Ordnungsamt Düren", "KVR"}));
}

void TestImportDialogs::saveNeedsASourceAndAnAssignment() {
    BookFixture fixture;
    BookFixture::kunden(kTwoCustomers);
    CDBImportKunden dialog;
    dialog.TargetPath = BookFixture::kundePath();
    dialog.show();
    // With no source yet, the save gives 5242.
    clickImportTool(&dialog, 1000);
    openSource(fixture.script, &dialog,
               {fixture.temp.write(QStringLiteral("k.csv"), "Name;Ort;PLZ\r\n;Bonn;1\r\n"), 1});
    // With a source but nothing assigned, the save gives 5243.
    clickImportTool(&dialog, 1000);
    // Only the unassigned field has a value: no address would have a value.
    assign(&dialog, QStringLiteral("Name"), QStringLiteral("Name"));
    // Name is assigned but empty in the only record, which gives 5246. None of the three saves
    // writes a record.
    clickImportTool(&dialog, 1000);
    QCOMPARE(fixture.script.messages(),
             (QStringList{resources::LoadString(5242), resources::LoadString(5243), resources::LoadString(5246)}));
    QCOMPARE(CKundeDaten::Count(BookFixture::kundePath()), 2);
}

void TestImportDialogs::errorOnThe500thRecordKeepsTheBook() {
    BookFixture fixture;
    BookFixture::kunden(kTwoCustomers);
    const QStringList before = customers();
    QByteArray text = "Name;Vorname;Ort\r\n";
    // 600 records, so the fault after the 500th write falls in the middle of the save.
    for (int i = 0; i < 600; ++i)
        text += "Müller " + QByteArray::number(i) + ";Jörg;Köln\r\n";
    CDBImportKunden dialog;
    dialog.TargetPath = BookFixture::kundePath();
    dialog.show();
    openSource(fixture.script, &dialog, {fixture.temp.write(QStringLiteral("viele.csv"), text), 1});
    assign(&dialog, QStringLiteral("Name"), QStringLiteral("Name"));
    assign(&dialog, QStringLiteral("Ort"), QStringLiteral("Ort"));
    fixture.script.clear();
    // The hook makes writes after the 500th fail as on a full disk. It is cleared right after, so
    // the second save and the fixture's own reads are not hit.
    dao::failWriteAfter(500, dao::ErrDiskFull);
    clickImportTool(&dialog, 1000);
    dao::clearWriteFault();
    QCOMPARE(fixture.script.messages().size(), 1);
    // Only the first line of 5249 is compared, so what follows in the message may vary.
    QVERIFY(fixture.script.messages().first().startsWith(resources::LoadString(5249).section(QLatin1Char('\n'), 0, 0)));
    // Nothing was written: the book equals its state before the save, not 500 rows more.
    QCOMPARE(customers(), before);
    // After the failure the bar is back at 0.
    QCOMPARE(control<QProgressBar>(&dialog, 1191)->value(), 0);
    // The same save without the fault brings all 600.
    fixture.script.clear();
    // The source and assignments are still in place, so there is no need to open the file again.
    clickImportTool(&dialog, 1000);
    QCOMPARE(fixture.script.messages(), QStringList{imported(600)});
    QCOMPARE(customers().size(), 602);
    // The last record is number 599, so the file's order is kept.
    QCOMPARE(customers().last(), QStringLiteral("Müller 599|||||Köln|||"));
}

void TestImportDialogs::badFilesLeaveTheBookUnchanged_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("brings"); // addresses a save brings, -1: the source cannot be saved from
    const QByteArray mdb = bytesOf(sample("Adressen.mdb"));
    const QByteArray xls = bytesOf(sample("SampleSS.xls"));
    const QByteArray dbf = bytesOf(sample("people.dbf"));
    const QString none;
    // The first 4096 * 3 = 12288 bytes of the sample.
    QTest::newRow("truncated mdb") << "half.mdb" << mdb.left(4096 * 3) << 2 << none << -1;
    QTest::newRow("text as mdb") << "text.mdb" << QByteArray("Name;Ort\r\nMeier;Bonn\r\n") << 2 << none << -1;
    QTest::newRow("mdb whose fields never end") << "endlos.mdb" << endlessAccessFile() << 2 << none << -1;
    QByteArray nameless = mdb;
    nameless[49 * 4096 + 45] = char(0xFF);
    QTest::newRow("mdb of 255 nameless fields") << "namenlos.mdb" << nameless << 2 << none << -1;
    QTest::newRow("truncated xls") << "half.xls" << xls.left(600) << 4 << none << -1;
    QTest::newRow("mdb as xls") << "access.xls" << mdb.left(8192) << 4 << none << -1;
    QTest::newRow("dbf header only") << "head.dbf" << dbf.left(40) << 3 << none << -1;
    QTest::newRow("sheet as dbf") << "sheet.dbf" << xls << 3 << none << -1;
    QTest::newRow("empty csv") << "leer.csv" << QByteArray() << 1 << none << -1;
    // -2 is neither -1 nor positive, so the open's message is not checked and the save only has to
    // leave the old rows first.
    QTest::newRow("csv of binary bytes") << "binary.csv" << mdb.left(3000) << 1 << none << -2;
    // One value of 10000 characters brings 1 address, cut as the else-if branch below checks.
    QTest::newRow("10,000 characters in one line")
        << "lang.csv" << QByteArray("Name;Ort;PLZ\r\n") + QByteArray(10000, 'x') + ";Bonn;1\r\n"
        << 1 << none << 1;
}

void TestImportDialogs::badFilesLeaveTheBookUnchanged() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, filter);
    QFETCH(QString, table);
    QFETCH(int, brings);
    CustomerImport import;
    BookFixture& fixture = import.fixture;
    CDBImportKunden& dialog = import.dialog;
    const QStringList& before = import.before;
    // A readable source first, whose names stay when the bad file cannot be read.
    openSource(fixture.script, &dialog,
               {fixture.temp.write(QStringLiteral("gut.csv"), "Name;Ort;PLZ\r\nA;B;1\r\n"), 1});
    assign(&dialog, QStringLiteral("Name"), QStringLiteral("Name"));
    fixture.script.clear();
    openSource(fixture.script, &dialog, {fixture.temp.write(file, content), filter, table});
    const QStringList messages = fixture.script.messages();
    // A file that cannot be read gives exactly one message, and the list keeps the names of the
    // good file.
    if (brings == -1) {
        QCOMPARE(messages.size(), 1);
        QVERIFY(!messages.first().isEmpty());
        QCOMPARE(columnTexts(sourceList(&dialog), 0), (QStringList{"Name", "Ort", "PLZ"}));
    }
    fixture.script.clear();
    // The save works from whatever source the dialog still holds.
    clickImportTool(&dialog, 1000);
    if (brings == -1) {
        // The save finds no source (5242), so the failed open also dropped the good file as the
        // source, although its names stay listed.
        QCOMPARE(fixture.script.messages(), QStringList{resources::LoadString(5242)});
        QCOMPARE(customers(), before);
    } else if (brings > 0) {
        // The value was cut by the reader, and the closing message says so.
        QCOMPARE(fixture.script.messages(),
                 QStringList{imported(brings) + QStringLiteral("\n\n") + resources::LoadString(5264)});
        // The reader cut the value to 254, the preset maximum length.
        QCOMPARE(customers().last(), QString(QString(254, 'x') + "||||||||"));
    } else {
        // Whatever the bytes gave, the book has its old rows first and nothing half-written.
        QCOMPARE(fixture.script.messages().size(), 1);
        QCOMPARE(customers().mid(0, 2), before);
    }
}

void TestImportDialogs::closingMessageCountsWhatWasChanged_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("assignments"); // book field=source field
    QTest::addColumn<int>("addresses");
    QTest::addColumn<QStringList>("notes");
    // 10000 characters is far more than any field takes; the 60 digits are long enough for the
    // book to cut them as a date.
    const QByteArray tenThousand(10000, 'x');
    const QByteArray sixty(60, '1');
    // Nothing cut and nothing surplus, so the message is the count alone.
    QTest::newRow("nothing changed") << QByteArray("Name;Ort\r\nMeier;Bonn\r\n") << QStringList{"Name=Name", "Ort=Ort"}
                                     << 1 << QStringList{};
    // There are two long values, but only Name is assigned, so one cut counts and 5264, which
    // takes no count, is the note.
    QTest::newRow("one value cut by the reader")
        << QByteArray("Name;Strasse\r\n" + tenThousand + ";Weg 1\r\nMeier;" + tenThousand + "\r\n")
        << QStringList{"Name=Name"} << 2 << QStringList{resources::LoadString(5264)};
    // Geb feeds Geburtstag. The 10000 characters are cut by the reader and again by the book but
    // counted once, and the 60 digits are cut by the book, so 5250 carries 2 and the reader's note
    // does not appear.
    QTest::newRow("cut by the reader and by the book: once; cut by the book")
        << QByteArray("Name;Geb\r\nMeier;" + tenThousand + "\r\nSchulz;" + sixty + "\r\nLang;01.01.1970\r\n")
        << QStringList{"Name=Name", "Geburtstag=Geb"} << 3 << QStringList{resources::LoadString(5250).arg(2)};
    // One value lies beyond the two columns in the first record, which gives note 5265.
    QTest::newRow("one surplus value") << QByteArray("Name;Ort\r\nMeier;Bonn;x\r\nSchulz;Köln\r\n")
                                       << QStringList{"Name=Name"} << 2 << QStringList{resources::LoadString(5265)};
    // The expected surplus count is 3, with 5266, and the long Ort adds 5264 before it.
    QTest::newRow("surplus values and cuts")
        << QByteArray("Name;Ort\r\nMeier;Bonn;x;;y\r\nSchulz;" + tenThousand + ";z\r\n")
        << QStringList{"Name=Name", "Ort=Ort"} << 2
        << QStringList{resources::LoadString(5264), resources::LoadString(5266).arg(3)};
}

void TestImportDialogs::closingMessageCountsWhatWasChanged() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, assignments);
    QFETCH(int, addresses);
    QFETCH(QStringList, notes);
    BookFixture fixture;
    BookFixture::kunden(kTwoCustomers);
    CDBImportKunden dialog;
    dialog.TargetPath = BookFixture::kundePath();
    dialog.show();
    // semicolons makes every row split on ";" whatever the guess.
    QVERIFY(
        openSource(fixture.script, &dialog, {fixture.temp.write(QStringLiteral("k.csv"), content), 1, {}, semicolons}));
    for (const QString& pair : assignments)
        assign(&dialog, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    fixture.script.clear();
    clickImportTool(&dialog, 1000);
    // The closing message is one box: the count first, then each note, joined by blank lines.
    QCOMPARE(fixture.script.messages(), QStringList{(QStringList{imported(addresses)} + notes).join("\n\n")});
    // The book grows by exactly the number of addresses written.
    QCOMPARE(customers().size(), 2 + addresses);
}

void TestImportDialogs::faultsOfTheFileAreNamedBeforeAndAfterTheImport_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("warning");      // the string of the warning at the open
    QTest::addColumn<QStringList>("rows"); // what the book gets
    QTest::addColumn<QString>("note");     // the closing message's note
    QByteArray cut = dbaseFile(0x03, {"Eins", "Zwei", "Drei", "Vier", "Fuenf"});
    cut.chop(1 + 2 * 11 - 4); // the end mark, the last record and most of the one before
    // 1 + 2 * 11 - 4 = 19 bytes go, leaving three whole records of five. The open warns with 5211
    // (3 read, 5 announced), and the closing note 5274 counts the 2 records lost.
    QTest::newRow("dBase file cut short")
        << "kurz.dbf" << cut << 3 << 5211 << QStringList{"Eins||||||||", "Zwei||||||||", "Drei||||||||"}
        << resources::LoadString(5274).arg(2);
    // UTF-8 with one faulty byte is read as Windows-1252: said at the open, with the line of the byte.
    QTest::newRow("UTF-8 with one invalid byte")
        << "kunden.csv" << QByteArray("Name;Ort\r\nM\xc3\xbcller;K\xc3\xb6ln\r\nSchulz;Bonn\xff\r\n") << 1 << 5271
        << QStringList{"MÃ¼ller|||||KÃ¶ln|||", "Schulz|||||Bonnÿ|||"} << QString();
}

void TestImportDialogs::faultsOfTheFileAreNamedBeforeAndAfterTheImport() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, filter);
    QFETCH(int, warning);
    QFETCH(QStringList, rows);
    QFETCH(QString, note);
    CustomerImport import;
    BookFixture& fixture = import.fixture;
    CDBImportKunden& dialog = import.dialog;
    const QString path = fixture.temp.write(file, content);
    fixture.script.clear();
    openSource(fixture.script, &dialog, {path, filter});
    QCOMPARE(fixture.script.messages().size(), 1);
    const QString expected = warning == 5211 ? resources::LoadString(5211).arg(path).arg(3).arg(5)
                                             : resources::LoadString(5271).arg(path).arg(3);
    QCOMPARE(fixture.script.messages().first(), expected);
    const bool dbase = filter == 3;
    // The .dbf field is named NAME in capitals; the text has a header line with Name and Ort.
    assign(&dialog, QStringLiteral("Name"), dbase ? QStringLiteral("NAME") : QStringLiteral("Name"));
    if (!dbase)
        assign(&dialog, QStringLiteral("Ort"), QStringLiteral("Ort"));
    fixture.script.clear();
    clickImportTool(&dialog, 1000);
    // A note is appended only when the row has one, and the text row has none.
    const QString closing = imported(int(rows.size())) + (note.isEmpty() ? QString() : QStringLiteral("\n\n") + note);
    QCOMPARE(fixture.script.messages(), QStringList{closing});
    // The rows after the fixture's two, in file order.
    QCOMPARE(customers().mid(2), rows);
}

void TestImportDialogs::readingAnOutsideFileCanBeCancelled() {
    // While held, every read takes until it is stopped: "Abbrechen" in the window that shows meanwhile
    // stops it, when the file is opened and when it is read again for the save.
    CustomerImport import;
    BookFixture& fixture = import.fixture;
    CDBImportKunden& dialog = import.dialog;
    QStringList seen;
    // Registers, for the next modal progress window, a handler that records its label, checks the
    // busy cursor and clicks its first push button.
    const auto cancelWhenShown = [&seen] {
        onModal<QProgressDialog>([&seen](QProgressDialog* window) {
            seen << window->labelText();
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
        });
    };
    const QString path = sample("Adressen.mdb");
    const QString reading = resources::LoadString(5290).arg(path);

    // The hold is switched on just before the open and off right after, so only this read waits
    // until cancelled.
    dao::holdOutsideReads(true);
    cancelWhenShown();
    // No table is given, because the read is cancelled before any chooser could follow.
    openSource(fixture.script, &dialog, {path, 2});
    dao::holdOutsideReads(false);
    QCOMPARE(seen, QStringList{reading});
    // A cancel is not reported as an error.
    QCOMPARE(fixture.script.messages(), QStringList());
    // Nothing is listed, since the fresh dialog had no source before.
    QCOMPARE(sourceList(&dialog)->count(), 0);
    // The busy cursor set for the read is gone after the cancel.
    QVERIFY(!QApplication::overrideCursor());

    // Read in full, then held again for the save.
    openSource(fixture.script, &dialog, {path, 2, QStringLiteral("Adressen")});
    // Read without the hold, it lists the 7 fields.
    QCOMPARE(sourceList(&dialog)->count(), 7);
    // The first listed field, whatever its name, feeds Name.
    assign(&dialog, QStringLiteral("Name"), sourceList(&dialog)->item(0)->text());
    dao::holdOutsideReads(true);
    cancelWhenShown();
    // The save reads the file again, is held, and shows the same label.
    clickImportTool(&dialog, 1000);
    dao::holdOutsideReads(false);
    QCOMPARE(seen, (QStringList{reading, reading}));
    QCOMPARE(fixture.script.messages(), QStringList());
    // After the cancelled save there is no message and the book is unchanged.
    QCOMPARE(customers(), import.before);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!dialog.findChild<QProgressDialog*>());
}

void TestImportDialogs::whatTheReadWindowCoveredIsShownAgainWhileTheBookIsWritten() {
    // No event loop of its own runs from the read of an outside file to the closing message. The read
    // window closes over the dialog after the read, and the window system then asks the dialog to show
    // what the window covered (an expose event, sent here as the window system would); unless that is
    // handled while the book is written, the window's picture stays on the screen until the message. A
    // close of the window meanwhile is not followed: the dialog stays until the work is done.
    CustomerImport import;
    BookFixture& fixture = import.fixture;
    CDBImportKunden& dialog = import.dialog;
    // The .xls sample through the chooser, sheet "Kunden", whose three records the count below
    // expects.
    openSource(fixture.script, &dialog, {sample("Adressen_Calc.xls"), 4, QStringLiteral("Kunden")});
    assign(&dialog, QStringLiteral("Name"), QStringLiteral("Name"));
    QProgressBar* bar = control<QProgressBar>(&dialog, 1191);
    QWindow* window = dialog.windowHandle();
    QVERIFY(window);
    bool asked = false;
    bool shown = false;
    connect(bar, &QProgressBar::valueChanged, &dialog, [&](int value) {
        // Posted once, at the first bar value above 100.
        if (value > 100 && !asked) {
            asked = true;
            // Posted, not sent, so it only arrives if events are processed during the write.
            QCoreApplication::postEvent(window, new QExposeEvent(QRegion(dialog.rect())));
            // The dealer closes the dialog's window meanwhile: it stays until the book is written.
            QCoreApplication::postEvent(window, new QCloseEvent);
        }
    });
    // Handled while the bar still shows the write, before the closing message.
    EventSpy spy(window, [&](QEvent* event) {
        // Counts only an expose that arrives after the posting and while the bar is still above
        // 100.
        shown = shown || (asked && event->type() == QEvent::Expose && bar->value() > 100);
    });
    fixture.script.clear();
    clickImportTool(&dialog, 1000);
    // The sheet's three records.
    QCOMPARE(fixture.script.messages(), QStringList{imported(3)});
    QVERIFY(asked);
    QVERIFY(shown);
    // The posted close was not followed, so the dialog is still visible after the save.
    QVERIFY(dialog.isVisible());
    QCOMPARE(customers().size(), import.before.size() + 3);
}

void TestImportDialogs::snapshot() {
    // The three dialogs as the user meets them, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps them).
    BookFixture fixture;
    // Without the variable, the images go into the temporary folder and vanish with the fixture.
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", fixture.temp.path());
    CDBImportKunden dialog;
    dialog.show();
    // The grab happens inside the handler while the text options are shown, before OK.
    openSource(fixture.script, &dialog, {sample("uk-20.csv"), 1, {}, [&folder](CText_Import* text) {
                                             withQuotes(text);
                                             QVERIFY(text->grab().save(folder + "/text_import.png"));
                                         }});
    assign(&dialog, QStringLiteral("Name"), QStringLiteral("last_name"));
    assign(&dialog, QStringLiteral("Vorname"), QStringLiteral("first_name"));
    // Two rows are selected, so the picture shows a selection.
    selectTargets(&dialog, {4, 5});
    QVERIFY(dialog.grab().save(folder + "/db_import.png"));
    // Registered here because no table is passed through Choice. The handler saves the chooser and
    // accepts its current first sheet.
    onModal<CTabelleSelect>([&folder](CTabelleSelect* select) {
        QVERIFY(select->grab().save(folder + "/tabelle_select.png"));
        click(select, 100);
    });
    // The answer is queued before the open tool's click, as openSource does.
    fixture.script.answerPath(sample("SampleSS.xls"), 4);
    clickImportTool(&dialog, 1001);
    // Kind 4 shows the sheet source was taken.
    QCOMPARE(dialog.sourceKind(), 4);
}

// QTEST_MAIN builds the application object the widgets need and runs each private slot.
QTEST_MAIN(TestImportDialogs)
#include "test_import_dialogs.moc"
