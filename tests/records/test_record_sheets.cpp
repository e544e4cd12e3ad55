#include "SheetFixture.h"
#include "base/SheetMode.h"
#include "controls/CKalender.h"
#include "controls/SheetToolbars.h"
#include "platform/dao/DaoFaultHook.h"
#include "records/CRecordPage.h"
#include "records/CSheetEingabe.h"
#include "records/CSheet_austrag.h"
#include "records/CSheet_behoerde_kauf.h"
#include "records/CSheet_behoerde_verkauf.h"
#include "resources/StringTable.h"
#include "tests/support/ContextMenu.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Waits.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCompleter>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QStringList kCustomer = {"Brandt",      "Jonas",       "14.02.1980", "Lindenallee 5",    "66111",
                               "Saarbrücken", "WBK 77/2019", "31.12.2030", "Stadt Saarbrücken"};

void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, testwait::kHangGuardMs));
}

void typeInto(QWidget* field, const QString& text) {
    // A nested dialog that has closed may have left the sheet inactive.
    if (!field->window()->isActiveWindow())
        activate(field->window());
    field->setFocus();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        field = combo->lineEdit();
    QTest::keyClicks(field, text);
}

void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

QString message(int id) {
    return resources::LoadString(id);
}

// "Kunde wählen" of the removal or previous-owner page, taking the first customer of the book.
bool pickFirstCustomer(QWidget* page) {
    auto picked = onModal<CAdr_Kunde>([](CAdr_Kunde* book) {
        book->list()->selectRow(0);
        clickTool(book, controls::AddressBookCommand::Uebernehmen);
    });
    QTest::mouseClick(child<QPushButton>(page, 1097), Qt::LeftButton);
    return *picked;
}

// A stock entry whose weapon block holds `eingangsdatum` as it stands.
int stockEntryOf(const QString& nummer, const QString& eingangsdatum) {
    const int position = SheetFixture::stockEntry(nummer);
    CWaffenDaten row = SheetFixture::row(position);
    row.setValue(CWaffenDaten::Eingangsdatum, eingangsdatum);
    row.Write(CurrentBookPath, position, 1, 0, 0, 0, 0);
    return position;
}

// Types a whole buyer into the removal page: Name, Vorname, Strasse, Wohnort and PLZ.
void typeBuyer(CAustragung* page) {
    typeInto(child<QLineEdit>(page, 1019), "Brandt");
    typeInto(child<QLineEdit>(page, 1021), "Jonas");
    typeInto(child<QLineEdit>(page, 1027), "Lindenallee 5");
    // The postal fields complete each other when entered: their texts are put in as a completion would.
    child<QComboBox>(page, 1072)->setEditText("Saarbrücken");
    child<QComboBox>(page, 1071)->setEditText("66111");
}

// Types `date` over the selected preset of a date field, as the dealer does after Tab.
void typeDate(QLineEdit* field, const QString& date) {
    if (!field->window()->isActiveWindow())
        activate(field->window());
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, date);
}

// Ends a record sheet as the dealer may: Escape, "Schließen" or the window's close box.
void closeSheet(QDialog* sheet, const QString& how) {
    if (how == "Escape")
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
    else if (how == "Schließen")
        clickSheetTool(sheet, controls::SheetCommand::Schliessen);
    else
        sheet->close();
}

// The engine's "disk full", as a broken medium would raise it.
constexpr int kDiskFull = 3035;

} // namespace

class TestRecordSheets : public QObject {
    Q_OBJECT
public:
    // A desktop without a German locale: what the dealer types is stored as he typed it all the same.
    static void initMain() {
        qputenv("LANG", "C.UTF-8");
        qputenv("LC_ALL", "C.UTF-8");
        qunsetenv("LANGUAGE");
    }

private slots:
    void entryWithPreviousOwnerIsFoundInTheBook();
    void firstSaveWithEmptyStarredFieldAsks531();
    void sheetOpensWithTheFocusInItsFirstField();
    void escapeAndCloseBoxGoThroughTheCloseCheck();
    void removalSheetAsksBeforeTypedInputIsLost_data();
    void removalSheetAsksBeforeTypedInputIsLost();
    void removalDateBeforeTheIntakeAsksFirst_data();
    void removalDateBeforeTheIntakeAsksFirst();
    void impossibleTypedRemovalDateIsNeverStored();
    void removalToCustomerFromTheBookLocksStoredFields();
    void removalWithEmptyBuyerNameWritesNothing();
    void customerButtonIsLockedByAnyStoredFieldItFills_data();
    void customerButtonIsLockedByAnyStoredFieldItFills();
    void purchaseLetterStoresDefaultAddressAtOnce();
    void tabChangesStoreEveryPageFirst();
    void helpPagePerTab();
    void sheetModeFollowsTheSheets();
    void storeErrorOfAToolbarCommandIsReported();
    void storedDatesStayWhateverTheLocale();
    void openingAndStoringRewriteNothingUnedited_data();
    void openingAndStoringRewriteNothingUnedited();
    void calendarButtonsOfLockedDatesAreLocked();
    void valuesPutInByTheProgramAreNotCut();
    void pickedLongPostalCodeIsStoredWhole();
    void incompleteTypedDateIsKeptAndRefusedAtSave_data();
    void incompleteTypedDateIsKeptAndRefusedAtSave();
    void pastedDateIsStoredAsPasted_data();
    void pastedDateIsStoredAsPasted();
    void pickListsCompleteOnlyByPopup();
    void clickBesideTheOpenPopupGoesWhereItWasAimed_data();
    void clickBesideTheOpenPopupGoesWhereItWasAimed();
    void remarkCountsLineBreaksAsStored();
    void failedStoreKeepsTheCloseCheckAsking();
    void failedFirstSaveLeavesNoRow();
    void snapshot();
};

void TestRecordSheets::entryWithPreviousOwnerIsFoundInTheBook() {
    SheetFixture f;
    CSheetEingabe sheet;
    sheet.Position = 7; // the entry sheet always starts a new entry
    activate(&sheet);
    QCOMPARE(sheet.Position, -1);
    CWaffe* waffe = &sheet.waffe();

    // Pick lists: sorted, nothing chosen yet.
    auto* art = child<QComboBox>(waffe, 1050);
    QCOMPARE(art->count(), 2);
    QCOMPARE(art->itemText(0), QString("Pistole"));
    QCOMPARE(art->currentText(), QString());
    choose(art, "Pistole");
    choose(child<QComboBox>(waffe, 1052), "9 mm Luger");
    choose(child<QComboBox>(waffe, 1051), "Ortwin");
    typeInto(child<QLineEdit>(waffe, 1039), "P 30");
    typeInto(child<QLineEdit>(waffe, 1000), "WX-4711");

    // Today's UTC date; the calendar opens on a full date of 10 characters, else on today.
    auto* date = child<QLineEdit>(waffe, 1003);
    QCOMPARE(date->text(), SheetFixture::kTodayText);
    date->setText("07.03.2026");
    auto opened = onModal<CKalender>([](CKalender* k) {
        QCOMPARE(k->calendar()->selectedDate(), QDate(2026, 3, 7));
        k->calendar()->setSelectedDate(QDate(2026, 3, 9));
        k->accept();
    });
    QTest::mouseClick(child<QPushButton>(waffe, 1031), Qt::LeftButton);
    QVERIFY(*opened);
    QCOMPARE(date->text(), QString("09.03.2026"));

    // A new entry stores nothing on a tab change.
    sheet.tabControl()->setCurrentIndex(1);
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 0);

    CVorbesitzer* owner = &sheet.vorbesitzer();
    QCOMPARE(child<QComboBox>(owner, 1092)->currentText(), QString("Herr"));
    typeInto(child<QLineEdit>(owner, 1009), "Lindqvist");
    typeInto(child<QLineEdit>(owner, 1036), "Maren");
    typeInto(child<QLineEdit>(owner, 1011), "Moselweg 3");
    auto* ort = child<QComboBox>(owner, 1071);
    auto* plz = child<QComboBox>(owner, 1070);
    typeInto(ort, "trier");
    plz->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(plz->currentText(), QString("54290"), testwait::kHangGuardMs);
    QCOMPARE(plz->count(), 2);
    QCOMPARE(plz->lineEdit()->cursorPosition(), 5);
    // A typed code is never overwritten.
    ort->setFocus();
    QCOMPARE(ort->currentText(), QString("trier"));

    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QVERIFY2(f.script.messages().isEmpty(), qPrintable(f.script.messages().join('|')));
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 1);
    QCOMPARE(sheet.Position, 0);
    QCOMPARE(CWaffenDaten::FindDuplicate(CurrentBookPath, "WX-4711", "Ortwin", "9 mm Luger", "Lindqvist"), 1);
    const CWaffenDaten row = SheetFixture::row(0);
    using F = CWaffenDaten;
    QCOMPARE(row.value(F::Eingangsdatum), QString("09.03.2026"));
    QCOMPARE(row.value(F::Waffenart), QString("Pistole"));
    QCOMPARE(row.value(F::Modellbezeichnung), QString("P 30"));
    QCOMPARE(row.value(F::VorbesitzerAnrede), QString("Herr"));
    QCOMPARE(row.value(F::VorbesitzerPlz), QString("54290"));
    QCOMPARE(row.value(F::VorbesitzerOrt), QString("trier"));
    QCOMPARE(row.value(F::Ausgangsdatum), QString());

    // A second Speichern only stores.
    typeInto(child<QLineEdit>(owner, 1018), "12");
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 1);
    QCOMPARE(SheetFixture::row(0).value(F::VorbesitzerLfdNummer), QString("12"));

    clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
    QVERIFY(!sheet.isVisible());
    QVERIFY(f.script.messages().isEmpty());
}

// The toolbar comes first in the tab order, but what the dealer types at once goes into the form: a blank
// typed into a focused "Speichern" would save the sheet.
void TestRecordSheets::sheetOpensWithTheFocusInItsFirstField() {
    SheetFixture f;
    CSheetEingabe sheet;
    activate(&sheet);
    auto* kind = child<QComboBox>(&sheet.waffe(), 1050);
    QVERIFY(QApplication::focusWidget());
    QVERIFY2(QApplication::focusWidget() == kind || kind->isAncestorOf(QApplication::focusWidget()),
             qPrintable(QApplication::focusWidget()->objectName()));
    QTest::keyClicks(QApplication::focusWidget(), "Pistole 9");
    QCOMPARE(kind->currentText(), QString("Pistole 9"));
    QVERIFY(f.script.messages().isEmpty());
    QCOMPARE(sheet.Position, -1);
}

void TestRecordSheets::firstSaveWithEmptyStarredFieldAsks531() {
    SheetFixture f;
    CSheetEingabe sheet;
    activate(&sheet);
    typeInto(child<QLineEdit>(&sheet.waffe(), 1000), "Z-1");
    f.script.answer(ui::IDNO);
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(f.script.messages(), QStringList{message(531)});
    // "Nein" is the default: Enter never makes a half-filled entry permanent.
    QCOMPARE(f.script.requests().last().type, unsigned(ui::MB_YESNO | ui::MB_ICONINFORMATION | ui::MB_DEFBUTTON2));
    QCOMPARE(ui::DefaultAnswer(f.script.requests().last().type), int(ui::IDNO));
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 0);
    QCOMPARE(sheet.Position, -1);

    // Yes saves the incomplete entry; closing it then needs the starred fields.
    f.script.answer(ui::IDYES);
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 1);
    QCOMPARE(SheetFixture::row(0).value(CWaffenDaten::Waffennummer), QString("Z-1"));
    f.script.clear();
    clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
    QCOMPARE(f.script.messages(), QStringList{message(2005)});
    QVERIFY(sheet.isVisible());
}

void TestRecordSheets::escapeAndCloseBoxGoThroughTheCloseCheck() {
    SheetFixture f;
    CSheetEingabe sheet;
    activate(&sheet);
    QLineEdit* nummer = child<QLineEdit>(&sheet.waffe(), 1000);
    typeInto(nummer, "E-9");

    // Enter ends nothing and asks nothing, in the page and in the sheet.
    QTest::keyClick(nummer, Qt::Key_Return);
    QTest::keyClick(&sheet, Qt::Key_Enter);
    QVERIFY(sheet.isVisible());
    QVERIFY(f.script.messages().isEmpty());

    // Escape asks 532; No keeps the sheet and what was typed.
    f.script.answer(ui::IDNO);
    QTest::keyClick(nummer, Qt::Key_Escape);
    QCOMPARE(f.script.messages(), QStringList{message(532)});
    QVERIFY(sheet.isVisible());
    QCOMPARE(nummer->text(), QString("E-9"));

    // The close box asks as well; Yes ends the sheet.
    f.script.answer(ui::IDYES);
    sheet.close();
    QCOMPARE(f.script.messages().size(), 2);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 0);

    // The removal sheet's Escape refuses a half buyer as its Schließen does.
    const int position = SheetFixture::stockEntry("R-1");
    CSheet_austrag removal;
    removal.Position = position;
    activate(&removal);
    typeInto(child<QLineEdit>(&removal.austragung(), 1019), "Brandt");
    clickSheetTool(&removal, controls::SheetCommand::Speichern);
    f.script.clear();
    QTest::keyClick(child<QLineEdit>(&removal.austragung(), 1019), Qt::Key_Escape);
    QCOMPARE(f.script.messages(), QStringList{message(2005)});
    QVERIFY(removal.isVisible());
    removal.close();
    QCOMPARE(f.script.messages().size(), 2);
    QVERIFY(removal.isVisible());
}

// What the dealer typed into the removal sheet and did not store is not lost unasked: Escape, "Schließen" and
// the close box ask 532 as the entry sheet does; No keeps the sheet with what was typed, Yes closes it and
// stores nothing. With nothing typed (or typed and taken back, or stored) it closes at once.
void TestRecordSheets::removalSheetAsksBeforeTypedInputIsLost_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("asks");
    const std::pair<const char*, bool> cases[] = {{"nothing", false},
                                                  {"buyer and date", true},
                                                  {"date only", true},
                                                  {"weapon remark", true},
                                                  {"removal remark", true},
                                                  {"Vorname over a tab change", true},
                                                  {"typed and taken back", false},
                                                  {"buyer stored", false}};
    for (const auto& [typed, asks] : cases) {
        for (const char* close : {"Escape", "Schließen", "close box"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(typed, close))) << QString(typed) << QString(close) << asks;
    }
}

void TestRecordSheets::removalSheetAsksBeforeTypedInputIsLost() {
    QFETCH(QString, typed);
    QFETCH(QString, close);
    QFETCH(bool, asks);
    SheetFixture f;
    const int position = SheetFixture::stockEntry("T-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    CAustragung* page = &sheet.austragung();
    auto* name = child<QLineEdit>(page, 1019);
    // The field whose text must survive a No, and that text.
    QWidget* kept = nullptr;
    QString keptText;
    if (typed == "buyer and date") {
        typeBuyer(page);
        typeDate(child<QLineEdit>(page, 1017), "1.12.2026");
        kept = child<QLineEdit>(page, 1017);
        keptText = "01.12.2026";
    } else if (typed == "date only") {
        typeDate(child<QLineEdit>(page, 1017), "14122026");
        kept = child<QLineEdit>(page, 1017);
        keptText = "14.12.2026";
    } else if (typed == "weapon remark") {
        sheet.tabControl()->setCurrentIndex(1);
        auto* remark = child<QPlainTextEdit>(&sheet.waffe(), 1033);
        typeInto(remark, "Kratzer am Lauf");
        kept = remark;
        keptText = "Kratzer am Lauf";
    } else if (typed == "removal remark") {
        auto* remark = child<QPlainTextEdit>(page, 1033);
        typeInto(remark, "bar bezahlt");
        kept = remark;
        keptText = "bar bezahlt";
    } else if (typed == "Vorname over a tab change") {
        // Without a Name the removal page stores nothing: back on its tab the typed Vorname is still there.
        typeInto(child<QLineEdit>(page, 1021), "Jonas");
        sheet.tabControl()->setCurrentIndex(2);
        sheet.tabControl()->setCurrentIndex(0);
        kept = child<QLineEdit>(page, 1021);
        keptText = "Jonas";
        QCOMPARE(CRecordPage::controlText(kept), keptText);
    } else if (typed == "typed and taken back") {
        typeInto(name, "B");
        QTest::keyClick(name, Qt::Key_Backspace);
    } else if (typed == "buyer stored") {
        typeBuyer(page);
        clickSheetTool(&sheet, controls::SheetCommand::Speichern);
        QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString("Brandt"));
    }
    QVERIFY2(f.script.messages().isEmpty(), qPrintable(f.script.messages().join('|')));
    const CWaffenDaten before = SheetFixture::row(position);

    f.script.answer(ui::IDNO);
    closeSheet(&sheet, close);
    if (!asks) {
        QVERIFY2(f.script.messages().isEmpty(), qPrintable(f.script.messages().join('|')));
        QVERIFY(!sheet.isVisible());
        return;
    }
    QCOMPARE(f.script.messages(), QStringList{message(532)});
    QCOMPARE(f.script.requests().last().type, unsigned(ui::MB_YESNO | ui::MB_ICONINFORMATION));
    QVERIFY(sheet.isVisible());
    QCOMPARE(CRecordPage::controlText(kept), keptText);
    // Yes closes, and the book holds what it held before.
    f.script.answer(ui::IDYES);
    closeSheet(&sheet, close);
    QCOMPARE(f.script.messages(), QStringList({message(532), message(532)}));
    QVERIFY(!sheet.isVisible());
    const CWaffenDaten after = SheetFixture::row(position);
    for (CWaffenDaten::Field field :
         {CWaffenDaten::Ausgangsdatum, CWaffenDaten::AustragungName, CWaffenDaten::AustragungVorname,
          CWaffenDaten::AustragungOrt, CWaffenDaten::WaffeBemerkung})
        QCOMPARE(after.value(field), before.value(field));
    QCOMPARE(after.value(CWaffenDaten::AustragungName), QString());
}

// A removal date before the weapon's Eingangsdatum is stored only after the dealer's Ja, whether Speichern
// or a tab change stores it: the question names both dates, Nein ("Nein" is the default) stores nothing and
// keeps the sheet on the removal page with what was typed, the focus in the date.
void TestRecordSheets::removalDateBeforeTheIntakeAsksFirst_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<bool>("asks");
    QTest::newRow("before, Speichern") << "3.3.2026"
                                       << "03.03.2026" << false << true;
    QTest::newRow("before, tab change") << "3.3.2026"
                                        << "03.03.2026" << true << true;
    QTest::newRow("a year before") << "05032025"
                                   << "05.03.2025" << false << true;
    QTest::newRow("on the intake day") << "5.3.2026"
                                       << "05.03.2026" << false << false;
    QTest::newRow("after") << "6.3.2026"
                           << "06.03.2026" << true << false;
}

void TestRecordSheets::removalDateBeforeTheIntakeAsksFirst() {
    QFETCH(QString, date);
    QFETCH(QString, stored);
    QFETCH(bool, byTab);
    QFETCH(bool, asks);
    SheetFixture f;
    const int position = stockEntryOf("D-1", "05.03.2026");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    CAustragung* page = &sheet.austragung();
    auto* field = child<QLineEdit>(page, 1017);
    typeBuyer(page);
    typeDate(field, date);
    QCOMPARE(field->text(), stored);
    const auto store = [&] {
        if (byTab)
            sheet.tabControl()->setCurrentIndex(1);
        else
            clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    };
    if (asks) {
        f.script.answer(ui::IDNO);
        store();
        const QString question = message(3710).arg(stored, "05.03.2026");
        QCOMPARE(f.script.messages(), QStringList{question});
        QCOMPARE(f.script.requests().last().type, unsigned(ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2));
        QCOMPARE(ui::DefaultAnswer(f.script.requests().last().type), int(ui::IDNO));
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.tabControl()->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QCOMPARE(field->text(), stored);
        QCOMPARE(child<QLineEdit>(page, 1019)->text(), QString("Brandt"));
        QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Ausgangsdatum), QString());
        QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString());
        f.script.clear();
        f.script.answer(ui::IDYES);
    }
    store();
    QCOMPARE(f.script.messages(), asks ? QStringList{message(3710).arg(stored, "05.03.2026")} : QStringList());
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Ausgangsdatum), stored);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString("Brandt"));
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Eingangsdatum), QString("05.03.2026"));
    // Stored, it is not asked about again; the sheet closes without a question.
    f.script.clear();
    if (!byTab)
        sheet.tabControl()->setCurrentIndex(1);
    clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
    QVERIFY2(f.script.messages().isEmpty(), qPrintable(f.script.messages().join('|')));
    QVERIFY(!sheet.isVisible());
}

// "3.13.2026" typed over the preset is no date: the field keeps what could be taken of it (03.1) and refuses the
// rest, and Speichern refuses the incomplete date. No other date (such as 03.01.2026) is ever stored for it.
void TestRecordSheets::impossibleTypedRemovalDateIsNeverStored() {
    SheetFixture f;
    const int position = stockEntryOf("D-2", "05.03.2026");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    CAustragung* page = &sheet.austragung();
    auto* field = child<QLineEdit>(page, 1017);
    typeBuyer(page);
    typeDate(field, "3.13.2026");
    QCOMPARE(field->text(), QString("03.1"));
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(f.script.messages(), QStringList{message(2140).arg("Ausgangsdatum")});
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Ausgangsdatum), QString());
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString());
    // Corrected, it is taken.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "2.2026");
    QCOMPARE(field->text(), QString("03.12.2026"));
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Ausgangsdatum), QString("03.12.2026"));
}

void TestRecordSheets::removalToCustomerFromTheBookLocksStoredFields() {
    SheetFixture f;
    BookFixture::kunden({kCustomer});
    const int position = SheetFixture::stockEntry("A-100");
    {
        CSheet_austrag sheet;
        sheet.Position = position;
        activate(&sheet);
        QCOMPARE(sheet.tabControl()->currentIndex(), 0);
        CAustragung* page = &sheet.austragung();
        QCOMPARE(child<QLineEdit>(page, 1017)->text(), SheetFixture::kTodayText);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(page, 1019));
        // Weapon and previous owner are read-only here but their remarks.
        QVERIFY(!child<QComboBox>(&sheet.waffe(), 1050)->isEnabled());
        QVERIFY(child<QPushButton>(&sheet.waffe(), 1031)->isHidden());
        QVERIFY(child<QPlainTextEdit>(&sheet.waffe(), 1033)->isEnabled());
        QVERIFY(!child<QLineEdit>(&sheet.vorbesitzer(), 1009)->isEnabled());
        QVERIFY(child<QPushButton>(&sheet.vorbesitzer(), 1097)->isHidden());

        QVERIFY(pickFirstCustomer(page));
        QCOMPARE(child<QLineEdit>(page, 1019)->text(), QString("Brandt"));
        QCOMPARE(child<QComboBox>(page, 1072)->currentText(), QString("Saarbrücken"));
        typeInto(child<QLineEdit>(page, 1031), "3");
        clickSheetTool(&sheet, controls::SheetCommand::Speichern);
        clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
        QVERIFY(!sheet.isVisible());
    }
    using F = CWaffenDaten;
    const CWaffenDaten row = SheetFixture::row(position);
    QCOMPARE(row.value(F::Ausgangsdatum), SheetFixture::kTodayText);
    QCOMPARE(row.value(F::AustragungAnrede), QString("Herr"));
    QCOMPARE(row.value(F::AustragungName), QString("Brandt"));
    QCOMPARE(row.value(F::AustragungGeburtsdatum), QString("14.02.1980"));
    QCOMPARE(row.value(F::AustragungPlz), QString("66111"));
    QCOMPARE(row.value(F::AustragungWbk), QString("WBK 77/2019"));
    QCOMPARE(row.value(F::AustragungGueltigkeitEwb), QString("31.12.2030"));
    QCOMPARE(row.value(F::AustragungBehoerde), QString("Stadt Saarbrücken"));
    QCOMPARE(row.value(F::AustragungLfdNummer), QString("3"));
    QCOMPARE(row.value(F::Waffennummer), QString("A-100")); // the weapon block written back unchanged

    CSheet_austrag again;
    again.Position = position;
    activate(&again);
    CAustragung* page = &again.austragung();
    for (int id : {1017, 1019, 1021, 1038, 1027, 1029, 1040, 1031, 1036})
        QVERIFY2(!child<QWidget>(page, id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(!child<QWidget>(page, 1071)->isEnabled());
    QVERIFY(child<QPushButton>(page, 1035)->isHidden());
    QVERIFY(!child<QPushButton>(page, 1097)->isEnabled());
    QVERIFY(!child<QPushButton>(page, 1097)->isHidden());
    QVERIFY(child<QPlainTextEdit>(page, 1033)->isEnabled());
    QCOMPARE(child<QLineEdit>(page, 1019)->text(), QString("Brandt"));
}

void TestRecordSheets::removalWithEmptyBuyerNameWritesNothing() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("B-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    CAustragung* page = &sheet.austragung();
    auto* vorname = child<QLineEdit>(page, 1021);
    typeInto(vorname, "Jonas");
    typeInto(child<QLineEdit>(page, 1027), "Lindenallee 5");
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    using F = CWaffenDaten;
    QCOMPARE(SheetFixture::row(position).value(F::Ausgangsdatum), QString());
    QCOMPARE(SheetFixture::row(position).value(F::AustragungVorname), QString());
    // The close check looks at what was last taken from the page: a half buyer keeps the sheet open.
    clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
    QCOMPARE(f.script.messages(), QStringList{message(2005)});
    QVERIFY(sheet.isVisible());
    vorname->clear();
    child<QLineEdit>(page, 1027)->clear();
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    // Typing without storing, then closing: the question 532 (Yes closes), nothing stored.
    typeInto(vorname, "Jonas");
    f.script.answer(ui::IDYES);
    clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
    QCOMPARE(f.script.messages(), QStringList({message(2005), message(532)}));
    QVERIFY(!sheet.isVisible());
    QCOMPARE(SheetFixture::row(position).value(F::AustragungVorname), QString());
}

// The customer picker fills Name, Vorname, Geburtsdatum, Strasse, PLZ, Ort, WBK, EWB and Behörde: one of
// them stored locks it, also with an empty Name; Anrede and Lfd. Nummer, which it leaves alone, do not.
void TestRecordSheets::customerButtonIsLockedByAnyStoredFieldItFills_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("locked");
    using F = CWaffenDaten;
    const std::pair<const char*, F::Field> filled[] = {{"Vorname", F::AustragungVorname},
                                                       {"Geburtsdatum", F::AustragungGeburtsdatum},
                                                       {"Strasse", F::AustragungStrasse},
                                                       {"PLZ", F::AustragungPlz},
                                                       {"Ort", F::AustragungOrt},
                                                       {"WBK", F::AustragungWbk},
                                                       {"EWB", F::AustragungGueltigkeitEwb},
                                                       {"Behoerde", F::AustragungBehoerde}};
    for (const auto& [name, field] : filled)
        QTest::newRow(name) << int(field) << true;
    QTest::newRow("Anrede") << int(F::AustragungAnrede) << false;
    QTest::newRow("Lfd Nummer") << int(F::AustragungLfdNummer) << false;
}

void TestRecordSheets::customerButtonIsLockedByAnyStoredFieldItFills() {
    QFETCH(int, field);
    QFETCH(bool, locked);
    SheetFixture f;
    BookFixture::kunden({kCustomer});
    const int position = SheetFixture::stockEntry("K-1");
    CWaffenDaten given = SheetFixture::row(position);
    given.setValue(CWaffenDaten::Field(field), "gespeichert");
    given.Write(CurrentBookPath, position, 0, 0, 1, 0, 0);
    {
        CSheet_austrag sheet;
        sheet.Position = position;
        activate(&sheet);
        CAustragung* page = &sheet.austragung();
        QCOMPARE(child<QPushButton>(page, 1097)->isEnabled(), !locked);
        if (!locked) {
            QVERIFY(pickFirstCustomer(page));
            clickSheetTool(&sheet, controls::SheetCommand::Speichern);
        }
    }
    const CWaffenDaten row = SheetFixture::row(position);
    QCOMPARE(row.value(CWaffenDaten::Field(field)), QString("gespeichert"));
    QCOMPARE(row.value(CWaffenDaten::AustragungName), locked ? QString() : QString("Brandt"));
}

// A database error of a toolbar command ends that command with the engine's text; it never passes through
// Qt's signal delivery, and the sheet stays open and usable.
void TestRecordSheets::storeErrorOfAToolbarCommandIsReported() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("E-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    CAustragung* page = &sheet.austragung();
    typeInto(child<QLineEdit>(page, 1019), "Brandt");
    typeInto(child<QLineEdit>(page, 1021), "Jonas");
    // The book is away for a moment: in its place lies a file that is no database.
    const QString away = CurrentBookPath + QStringLiteral(".away");
    QVERIFY(QFile::rename(CurrentBookPath, away));
    {
        QFile broken(CurrentBookPath);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(f.script.messages().size(), 1);
    QCOMPARE(f.script.requests().first().caption, message(57344));
    QVERIFY(sheet.isVisible());
    // Once the book is back, the same button stores the buyer.
    QVERIFY(QFile::remove(CurrentBookPath));
    QVERIFY(QFile::rename(away, CurrentBookPath));
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(f.script.messages().size(), 1);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString("Brandt"));
}

void TestRecordSheets::purchaseLetterStoresDefaultAddressAtOnce() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("K-1");
    {
        CSheet_behoerde_kauf sheet;
        sheet.Position = position;
        activate(&sheet);
        QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Temp2), SheetFixture::kDefaultKauf);
        QCOMPARE(child<QPlainTextEdit>(&sheet.behoerde(), 1022)->toPlainText(),
                 QString(SheetFixture::kDefaultKauf).replace("\r\n", "\n"));
        QVERIFY(!child<QComboBox>(&sheet.waffe(), 1050)->isEnabled());
        clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
        QVERIFY(!sheet.isVisible());
    }
    // The sale letter stores its address only when asked to; its removal page is read-only.
    CSheet_behoerde_verkauf sale;
    sale.Position = position;
    activate(&sale);
    QCOMPARE(sale.tabControl()->currentIndex(), 1);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Temp1), QString());
    QVERIFY(!child<QLineEdit>(&sale.austragung(), 1019)->isEnabled());
    QVERIFY(child<QPushButton>(&sale.austragung(), 1097)->isHidden());
    auto picked = onModal<CAdr_Behoerde>([](CAdr_Behoerde* book) {
        book->list()->selectRow(0);
        clickTool(book, controls::AddressBookCommand::Uebernehmen);
    });
    BookFixture::behoerden({{"Ordnungsamt", "", "Markt 1", "54290", "Trier"}});
    sale.tabControl()->setCurrentIndex(3);
    QTest::mouseClick(child<QPushButton>(&sale.behoerde(), 1095), Qt::LeftButton);
    QVERIFY(*picked);
    clickSheetTool(&sale, controls::SheetCommand::Speichern);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Temp1), QString("Ordnungsamt\r\nMarkt 1\r\n54290 Trier"));
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Temp2), SheetFixture::kDefaultKauf);
}

void TestRecordSheets::tabChangesStoreEveryPageFirst() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("T-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    typeInto(child<QLineEdit>(&sheet.austragung(), 1019), "Brandt");
    child<QPlainTextEdit>(&sheet.waffe(), 1033)->setPlainText("Kratzer\nam Lauf");
    child<QPlainTextEdit>(&sheet.vorbesitzer(), 1022)->setPlainText("geerbt");
    sheet.tabControl()->setCurrentIndex(1);
    using F = CWaffenDaten;
    const CWaffenDaten row = SheetFixture::row(position);
    QCOMPARE(row.value(F::AustragungName), QString("Brandt"));
    QCOMPARE(row.value(F::WaffeBemerkung), QString("Kratzer\r\nam Lauf"));
    QCOMPARE(row.value(F::VorbesitzerBemerkung), QString("geerbt"));
    QCOMPARE(child<QPlainTextEdit>(&sheet.waffe(), 1033)->toPlainText(), QString("Kratzer\nam Lauf"));

    // A saved entry stores at a tab change too.
    CSheetEingabe entry;
    activate(&entry);
    f.script.answer(ui::IDYES);
    clickSheetTool(&entry, controls::SheetCommand::Speichern);
    QCOMPARE(entry.Position, 1);
    typeInto(child<QLineEdit>(&entry.waffe(), 1000), "T-2");
    entry.tabControl()->setCurrentIndex(1);
    QCOMPARE(SheetFixture::row(1).value(F::Waffennummer), QString("T-2"));
}

void TestRecordSheets::helpPagePerTab() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("H-1");
    CSheet_behoerde_verkauf sheet;
    sheet.Position = position;
    activate(&sheet);
    for (int tab = 0; tab < 4; ++tab) {
        sheet.tabControl()->setCurrentIndex(tab);
        clickSheetTool(&sheet, controls::SheetCommand::Hilfe);
    }
    QCOMPARE(f.helpPages, QStringList({"Behörde_Austragung.htm", "Behörde_Waffe.htm", "Behörde_Vorbesitzer.htm",
                                       "Behörde_Adresse.htm"}));
    auto* toolbar = sheet.toolbar();
    QVERIFY(toolbar->findChild<QAction*>("id4")->isEnabled());
    QVERIFY(toolbar->findChild<QAction*>("id2222")->isEnabled());
    QVERIFY(toolbar->findChild<QAction*>("id1111")->isEnabled());
}

void TestRecordSheets::sheetModeFollowsTheSheets() {
    SheetFixture f;
    {
        CSheet_austrag removal;
        QCOMPARE(SheetMode, 1);
        {
            CSheet_behoerde_kauf letter; // as the preview builds one, without a window
            QCOMPARE(SheetMode, 2);
            QVERIFY(!letter.waffe().hasWindow());
        }
        QCOMPARE(SheetMode, 0);
    }
    CSheetEingabe entry;
    QCOMPARE(SheetMode, 0);
}

// The books hold German dates: a stored date read and stored again by a sheet stays as it was whatever
// the desktop's locale.
void TestRecordSheets::storedDatesStayWhateverTheLocale() {
    const QLocale saved;
    for (const char* name : {"C", "en_US", "sv_SE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        SheetFixture f;
        const int position = stockEntryOf("L-1", "08.07.2006");
        {
            CSheet_austrag sheet;
            sheet.Position = position;
            activate(&sheet);
            QCOMPARE(child<QLineEdit>(&sheet.waffe(), 1003)->text(), QString("08.07.2006"));
            child<QPlainTextEdit>(&sheet.waffe(), 1033)->setPlainText(QString::fromLatin1(name));
            sheet.tabControl()->setCurrentIndex(1);
            sheet.tabControl()->setCurrentIndex(0);
            typeInto(child<QLineEdit>(&sheet.austragung(), 1038), "01.02.1980");
            typeInto(child<QLineEdit>(&sheet.austragung(), 1019), "Brandt");
            clickSheetTool(&sheet, controls::SheetCommand::Speichern);
        }
        const CWaffenDaten row = SheetFixture::row(position);
        QCOMPARE(row.value(CWaffenDaten::Eingangsdatum), QString("08.07.2006"));
        QCOMPARE(row.value(CWaffenDaten::WaffeBemerkung), QString::fromLatin1(name));
        QCOMPARE(row.value(CWaffenDaten::AustragungGeburtsdatum), QString("01.02.1980"));
        QCOMPARE(row.value(CWaffenDaten::Ausgangsdatum), SheetFixture::kTodayText);
    }
    QLocale::setDefault(saved);
}

void TestRecordSheets::openingAndStoringRewriteNothingUnedited_data() {
    QTest::addColumn<QString>("eingangsdatum");
    QTest::newRow("day of one digit") << "1.12.2006";
    QTest::newRow("day and month of one digit") << "1.2.2006";
    QTest::newRow("empty") << "";
    QTest::newRow("full date") << "24.12.2006";
}

// A stored text that is no complete date is shown as it stands and written back unchanged; today is
// preset for a new entry only.
void TestRecordSheets::openingAndStoringRewriteNothingUnedited() {
    QFETCH(QString, eingangsdatum);
    SheetFixture f;
    const int position = stockEntryOf("U-1", eingangsdatum);
    const CWaffenDaten stored = SheetFixture::row(position);
    {
        CSheet_behoerde_kauf letter;
        letter.Position = position;
        activate(&letter);
        QCOMPARE(child<QLineEdit>(&letter.waffe(), 1003)->text(), eingangsdatum);
        letter.tabControl()->setCurrentIndex(1);
        clickSheetTool(&letter, controls::SheetCommand::Speichern);
        clickSheetTool(&letter, controls::SheetCommand::Schliessen);
    }
    // Every stored value is as it was; only the letter's address was filled in from the default.
    const CWaffenDaten after = SheetFixture::row(position);
    for (int field = 0; field < CWaffenDaten::FieldCount; ++field) {
        const auto f = CWaffenDaten::Field(field);
        if (f != CWaffenDaten::Temp2)
            QCOMPARE(after.value(f), stored.value(f));
    }
    QCOMPARE(after.value(CWaffenDaten::Eingangsdatum), eingangsdatum);
    {
        CSheet_austrag removal;
        removal.Position = position;
        activate(&removal);
        QCOMPARE(child<QLineEdit>(&removal.waffe(), 1003)->text(), eingangsdatum);
        // Editing the weapon's remark writes the weapon block, its date unchanged.
        child<QPlainTextEdit>(&removal.waffe(), 1033)->setPlainText("Kratzer");
        removal.tabControl()->setCurrentIndex(2);
        clickSheetTool(&removal, controls::SheetCommand::Speichern);
    }
    const CWaffenDaten row = SheetFixture::row(position);
    QCOMPARE(row.value(CWaffenDaten::Eingangsdatum), eingangsdatum);
    QCOMPARE(row.value(CWaffenDaten::WaffeBemerkung), QString("Kratzer"));
    QCOMPARE(row.value(CWaffenDaten::Waffennummer), QString("U-1"));
}

// A calendar button beside a locked date would change a stored value.
void TestRecordSheets::calendarButtonsOfLockedDatesAreLocked() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("C-1");
    CWaffenDaten given = SheetFixture::row(position);
    given.setValue(CWaffenDaten::Ausgangsdatum, "01.12.2026");
    given.setValue(CWaffenDaten::AustragungName, "Brandt");
    given.setValue(CWaffenDaten::AustragungGeburtsdatum, "14.02.1980");
    given.Write(CurrentBookPath, position, 0, 0, 1, 0, 0);
    {
        CSheet_austrag removal;
        removal.Position = position;
        activate(&removal);
        CAustragung* page = &removal.austragung();
        QVERIFY(!child<QPushButton>(page, 1041)->isEnabled());
        // The validity was never given: its field and its button stay open.
        QVERIFY(child<QLineEdit>(page, 1040)->isEnabled());
        QVERIFY(child<QPushButton>(page, 1042)->isEnabled());
    }
    CSheet_behoerde_verkauf sale;
    sale.Position = position;
    activate(&sale);
    for (int id : {1035, 1041, 1042})
        QVERIFY2(!child<QPushButton>(&sale.austragung(), id)->isEnabled(), qPrintable(QString::number(id)));
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungGeburtsdatum), QString("14.02.1980"));
}

// Limits bound typing; a picked customer, a loaded entry or a completion is taken whole.
void TestRecordSheets::valuesPutInByTheProgramAreNotCut() {
    SheetFixture f;
    QStringList swiss = kCustomer;
    swiss[4] = "CH-8001";
    swiss[5] = "Zürich";
    BookFixture::kunden({swiss});
    const int position = SheetFixture::stockEntry("P-1");
    {
        CSheet_austrag sheet;
        sheet.Position = position;
        activate(&sheet);
        CAustragung* page = &sheet.austragung();
        QVERIFY(pickFirstCustomer(page));
        QCOMPARE(child<QComboBox>(page, 1071)->currentText(), QString("CH-8001"));
        clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    }
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungPlz), QString("CH-8001"));

    // Typing into an empty postal code stops at five characters.
    const int other = SheetFixture::stockEntry("P-2");
    CSheet_austrag sheet;
    sheet.Position = other;
    activate(&sheet);
    auto* plz = child<QComboBox>(&sheet.austragung(), 1071);
    typeInto(plz, "1234567");
    QCOMPARE(plz->currentText(), QString("12345"));
}

// A customer's postal code longer than the field's typing limit of five is shown and stored whole on the
// previous-owner page too, as on the removal page above, even beyond the nine characters of the new book's
// column.
void TestRecordSheets::pickedLongPostalCodeIsStoredWhole() {
    SheetFixture f;
    QStringList dutch = kCustomer;
    dutch[4] = "NL-1012 AB";
    dutch[5] = "Amsterdam";
    BookFixture::kunden({dutch});
    CSheetEingabe sheet;
    activate(&sheet);
    choose(child<QComboBox>(&sheet.waffe(), 1050), "Pistole");
    choose(child<QComboBox>(&sheet.waffe(), 1052), "9 mm Luger");
    choose(child<QComboBox>(&sheet.waffe(), 1051), "Ortwin");
    typeInto(child<QLineEdit>(&sheet.waffe(), 1000), "G-2");
    sheet.tabControl()->setCurrentIndex(1);
    QVERIFY(pickFirstCustomer(&sheet.vorbesitzer()));
    QCOMPARE(child<QComboBox>(&sheet.vorbesitzer(), 1070)->currentText(), QString("NL-1012 AB"));
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QVERIFY2(f.script.messages().isEmpty(), qPrintable(f.script.messages().join('|')));
    QCOMPARE(SheetFixture::row(sheet.Position).value(CWaffenDaten::VorbesitzerPlz), QString("NL-1012 AB"));
}

void TestRecordSheets::incompleteTypedDateIsKeptAndRefusedAtSave_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // 31.11. does not exist, so the second 1 is refused, and so is what is typed after it.
    QTest::newRow("31112026") << "31112026"
                              << "31.1";
    QTest::newRow("3111") << "3111"
                          << "31.1";
}

// A date the dealer leaves incomplete stays as he typed it; "Speichern" and a tab change refuse it with a
// message naming the field and store nothing until it is complete.
void TestRecordSheets::incompleteTypedDateIsKeptAndRefusedAtSave() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(QLocale::system().language(), QLocale::C);
    SheetFixture f;
    const int position = SheetFixture::stockEntry("D-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    CAustragung* page = &sheet.austragung();
    auto* date = child<QLineEdit>(page, 1017);
    date->setText(QString());
    typeInto(date, typed);
    QCOMPARE(date->text(), shown);
    typeInto(child<QLineEdit>(page, 1019), "Brandt");
    QCOMPARE(date->text(), shown); // leaving the field changes nothing
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    const QString refusal = message(2140).arg("Ausgangsdatum");
    QCOMPARE(f.script.messages(), QStringList{refusal});
    QCOMPARE(QApplication::focusWidget(), date);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString());
    // A tab change stores the pages first: it is refused too, and the page stays in front with the text.
    sheet.tabControl()->setCurrentIndex(1);
    QCOMPARE(f.script.messages(), QStringList(2, refusal));
    QVERIFY(sheet.tabControl()->currentWidget()->isAncestorOf(page));
    QCOMPARE(date->text(), shown);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString());
    // Completed, the date and the buyer are stored.
    date->setText(QString());
    typeInto(date, "30112026");
    QCOMPARE(date->text(), QString("30.11.2026"));
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(f.script.messages().size(), 2);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::Ausgangsdatum), QString("30.11.2026"));
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString("Brandt"));
}

void TestRecordSheets::pastedDateIsStoredAsPasted_data() {
    QTest::addColumn<QString>("how"); // "Ctrl+V" or "menu", the paste of the field's context menu
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("preset");                   // over the selected preset date, else into the emptied field
    QTest::addColumn<QString>("stored");                // null: "Speichern" refuses the incomplete date
    QTest::addColumn<int>("refusal");                   // the message the paste or the save shows; 0: none
    const QString today = QStringLiteral("15.12.2026"); // the removal sheet's preset
    struct Case {
        const char* pasted;
        const char* date; // stored; "" keeps the field as it was
        int refusal;
    };
    const Case cases[] = {
        {"5.11.2026", "05.11.2026", 0},
        {"1.4.2026", "01.04.2026", 0},
        {"2026-03-04", "04.03.2026", 0},
        {"1.2.26", nullptr, 2140},
        {"7.3.26", nullptr, 2140},
        {"31.2.2026", "", 2141},
        {"abc", "", 2141},
    };
    for (const char* how : {"Ctrl+V", "menu"}) {
        for (const Case& c : cases) {
            for (const bool preset : {true, false}) {
                const QString stored = c.date == nullptr ? QString() : *c.date ? QString(c.date) : preset ? today : "";
                QTest::newRow(qPrintable(QString("%1 %2 %3").arg(how, c.pasted, preset ? "over the preset" : "empty")))
                    << how << c.pasted << preset << stored << c.refusal;
            }
        }
    }
}

// A date pasted into the removal date is what "Speichern" stores, or it is refused as the same date typed is:
// never another date read out of it.
void TestRecordSheets::pastedDateIsStoredAsPasted() {
    QFETCH(QString, how);
    QFETCH(QString, pasted);
    QFETCH(bool, preset);
    QFETCH(QString, stored);
    QFETCH(int, refusal);
    SheetFixture f;
    const int position = SheetFixture::stockEntry("P-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    auto* date = child<CDateEdit>(&sheet.austragung(), 1017);
    QCOMPARE(date->text(), QString("15.12.2026"));
    date->setFocus();
    if (preset)
        date->selectAll();
    else
        date->setText(QString());
    QApplication::clipboard()->setText(pasted);
    if (how == "menu")
        QVERIFY(TriggerContextMenuEntry(date, [](QAction* action) {
            return CDateEdit::standardAction(action) == CDateEdit::StandardAction::Paste;
        }));
    else
        QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    const QString shown = date->text();
    typeInto(child<QLineEdit>(&sheet.austragung(), 1019), "Brandt");
    QCOMPARE(date->text(), shown); // leaving the field changes nothing
    if (!stored.isNull())
        QCOMPARE(shown, stored);
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QStringList told;
    if (refusal == 2141)
        told << message(2141).arg(pasted, "Ausgangsdatum");
    else if (refusal == 2140)
        told << message(2140).arg("Ausgangsdatum");
    QCOMPARE(f.script.messages(), told);
    const CWaffenDaten row = SheetFixture::row(position);
    QCOMPARE(row.value(CWaffenDaten::Ausgangsdatum), stored.isNull() ? QString() : stored);
    QCOMPARE(row.value(CWaffenDaten::AustragungName), stored.isNull() ? QString() : QString("Brandt"));
}

// Typing into a pick list keeps what is typed: the list is offered in a popup, never completed into the field.
void TestRecordSheets::pickListsCompleteOnlyByPopup() {
    SheetFixture f;
    SheetFixture::pickList(QStringLiteral("Waffenkaliber.ini"),
                           {QStringLiteral(".308 Win."), QStringLiteral("9 mm Luger")});
    SheetFixture::pickList(QStringLiteral("Waffenhersteller.ini"),
                           {QStringLiteral("Berkel"), QStringLiteral("Ortwin")});
    CSheetEingabe sheet;
    activate(&sheet);
    CWaffe* waffe = &sheet.waffe();
    auto* kaliber = child<QComboBox>(waffe, 1052);
    auto* hersteller = child<QComboBox>(waffe, 1051);
    typeInto(kaliber, ".308 Win");
    typeInto(hersteller, "ber");
    typeInto(child<QLineEdit>(waffe, 1000), "C-2");
    QCOMPARE(kaliber->currentText(), QString(".308 Win"));
    QCOMPARE(hersteller->currentText(), QString("ber"));
    // Picked from the list, the entry goes in whole.
    typeInto(kaliber, "");
    kaliber->setCurrentIndex(kaliber->findText(".308 Win."));
    QCOMPARE(kaliber->currentText(), QString(".308 Win."));
    // The Anrede box of the previous owner keeps a typed text too.
    sheet.tabControl()->setCurrentIndex(1);
    auto* anrede = child<QComboBox>(&sheet.vorbesitzer(), 1092);
    anrede->setEditText(QString());
    typeInto(anrede, "He");
    typeInto(child<QLineEdit>(&sheet.vorbesitzer(), 1009), "Lindqvist");
    QCOMPARE(anrede->currentText(), QString("He"));
}

// A click into the next field while a pick list's popup is open goes into that field: the popup closes, the
// focus moves, and what is typed next lands there, not behind the text of the combo box. The popup is a little
// taller than its entries, and its frame and the strip below its last entry lie over the next field: a click
// there picks nothing, so it too is a click into the field beneath.
void TestRecordSheets::clickBesideTheOpenPopupGoesWhereItWasAimed_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("beside the popup") << "beside";
    QTest::newRow("on its frame") << "frame";
    QTest::newRow("below its last entry") << "below";
}

void TestRecordSheets::clickBesideTheOpenPopupGoesWhereItWasAimed() {
    QFETCH(QString, where);
    SheetFixture f;
    SheetFixture::pickList(QStringLiteral("Waffenart.ini"), {QStringLiteral("Pistole"), QStringLiteral("Revolver")});
    CSheetEingabe sheet;
    activate(&sheet);
    CWaffe* waffe = &sheet.waffe();
    auto* art = child<QComboBox>(waffe, 1050);
    auto* model = child<QLineEdit>(waffe, 1039);
    typeInto(art, "Pi");
    QAbstractItemView* popup = art->completer()->popup();
    QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), testwait::kHangGuardMs);
    const QRect covered = popup->geometry();
    QPoint aim;
    if (where == "beside") {
        // A point of the next field that the popup leaves free (the popup may cover Modellbezeichnung whole;
        // then the Waffennummer below it is the field clicked).
        const auto freePoint = [&covered](QWidget* field) {
            for (int y = 2; y < field->height(); y += 4) {
                for (int x = 2; x < field->width(); x += 8) {
                    if (!covered.contains(field->mapToGlobal(QPoint(x, y))))
                        return QPoint(x, y);
                }
            }
            return QPoint();
        };
        aim = freePoint(model);
        if (aim.isNull()) {
            model = child<QLineEdit>(waffe, 1000);
            aim = freePoint(model);
        }
        QVERIFY2(!aim.isNull(), "the popup covers the fields");
    } else {
        QWidget* viewport = popup->viewport();
        const QPoint global = where == "frame"
                                  ? QPoint(covered.center().x(), covered.bottom())
                                  : viewport->mapToGlobal(QPoint(viewport->width() / 2, viewport->height() - 1));
        if (where == "below" && popup->indexAt(viewport->mapFromGlobal(global)).isValid())
            QSKIP("the popup's last entry reaches its frame");
        aim = model->mapFromGlobal(global);
        QVERIFY2(model->rect().contains(aim), "the popup's lowest line lies over Modellbezeichnung");
    }
    // Through the window, as the desktop delivers a click: the open popup sees it first.
    QTest::mouseClick(sheet.windowHandle(), Qt::LeftButton, Qt::NoModifier, model->mapTo(&sheet, aim));
    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), testwait::kHangGuardMs);
    QCOMPARE(QApplication::focusWidget(), model);
    QTest::keyClicks(QApplication::focusWidget(), "P226");
    QCOMPARE(model->text(), QString("P226"));
    QCOMPARE(art->currentText(), QString("Pi"));
}

// The remark's limit counts what the book stores: a line break is CR LF, two characters.
void TestRecordSheets::remarkCountsLineBreaksAsStored() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("M-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    typeInto(child<QLineEdit>(&sheet.austragung(), 1019), "Brandt");
    auto* remark = child<QPlainTextEdit>(&sheet.austragung(), 1033);
    remark->setFocus();
    for (int i = 0; i < 100; ++i) {
        QTest::keyClicks(remark, "ab");
        QTest::keyClick(remark, Qt::Key_Return);
    }
    const QString stored = CRecordPage::controlText(remark);
    QVERIFY2(stored.size() <= 254, qPrintable(QString::number(stored.size())));
    QVERIFY(stored.size() >= 252);
    // The weapon's remark is bounded by its column as well.
    auto* weaponRemark = child<QPlainTextEdit>(&sheet.waffe(), 1033);
    weaponRemark->setPlainText(QString(299, u'w'));
    QCOMPARE(weaponRemark->toPlainText().size(), 254);
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QVERIFY2(f.script.messages().isEmpty(), qPrintable(f.script.messages().join('|')));
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungBemerkung), stored);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::WaffeBemerkung), QString(254, u'w'));
}

// When the book refuses a store, closing the sheet asks first: the pages hold what the book does not.
void TestRecordSheets::failedStoreKeepsTheCloseCheckAsking() {
    SheetFixture f;
    const int position = SheetFixture::stockEntry("F-1");
    CSheet_austrag sheet;
    sheet.Position = position;
    activate(&sheet);
    CAustragung* page = &sheet.austragung();
    for (const auto& [id, text] : {std::pair{1019, "Brandt"}, {1021, "Jonas"}, {1027, "Lindenallee 5"}})
        typeInto(child<QLineEdit>(page, id), text);
    typeInto(child<QComboBox>(page, 1071), "66111");
    child<QComboBox>(page, 1072)->setEditText("Saarbrücken");
    dao::failWriteAfter(1, kDiskFull);
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(f.script.messages().size(), 1);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString());
    f.script.answer(ui::IDNO);
    clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
    QCOMPARE(f.script.messages().last(), message(532));
    QVERIFY(sheet.isVisible());
    // Once stored, the sheet closes without a question.
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(SheetFixture::row(position).value(CWaffenDaten::AustragungName), QString("Brandt"));
    clickSheetTool(&sheet, controls::SheetCommand::Schliessen);
    QCOMPARE(f.script.messages().size(), 2);
    QVERIFY(!sheet.isVisible());
}

// The first save writes row and values at once: a failure leaves no blank row in the book.
void TestRecordSheets::failedFirstSaveLeavesNoRow() {
    SheetFixture f;
    CSheetEingabe sheet;
    activate(&sheet);
    typeInto(child<QLineEdit>(&sheet.waffe(), 1000), "N-1");
    f.script.answer(ui::IDYES);
    dao::failWriteAfter(1, kDiskFull);
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(f.script.messages().size(), 2); // the question, then the engine's text
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 0);
    QCOMPARE(sheet.Position, -1);
    f.script.answer(ui::IDYES);
    clickSheetTool(&sheet, controls::SheetCommand::Speichern);
    QCOMPARE(CWaffenDaten::Count(CurrentBookPath), 1);
    QCOMPARE(sheet.Position, 0);
    QCOMPARE(SheetFixture::row(0).value(CWaffenDaten::Waffennummer), QString("N-1"));
    QCOMPARE(SheetFixture::row(0).value(CWaffenDaten::Eingangsdatum), SheetFixture::kTodayText);
}

void TestRecordSheets::snapshot() {
    // Every sheet with every tab, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps them).
    SheetFixture f;
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", f.temp.path());
    const int position = SheetFixture::stockEntry("S-1");
    const auto grabAll = [&](CRecordSheet& sheet, const QString& name) {
        sheet.Position = position;
        activate(&sheet);
        for (int tab = 0; tab < sheet.tabControl()->count(); ++tab) {
            sheet.tabControl()->setCurrentIndex(tab);
            QVERIFY(sheet.grab().save(QStringLiteral("%1/%2_%3.png").arg(folder, name).arg(tab)));
        }
    };
    {
        CSheetEingabe sheet;
        grabAll(sheet, "eintragung");
    }
    {
        CSheet_austrag sheet;
        grabAll(sheet, "austragung");
    }
    {
        CSheet_behoerde_kauf sheet;
        grabAll(sheet, "behoerde_kauf");
    }
    {
        CSheet_behoerde_verkauf sheet;
        grabAll(sheet, "behoerde_verkauf");
    }
}

QTEST_MAIN(TestRecordSheets)
#include "test_record_sheets.moc"
