/*
 * Drives the main window's commands that open record sheets. Each test builds the same three-row
 * book, starts the frame and sends a command. The sheet is answered from an onModal handler that
 * runs while it is shown; the handler keeps what the sheet saw, such as its mode or Position, and
 * then closes it. The test then checks the messages UiScript collected, the record on disk and the
 * view's selection. A command that needs a suitable row first only produces a message, so the
 * refusal is checked before a row is selected by its text in column 6.
 */
#include "base/SheetMode.h"
#include "records/CSheetEingabe.h"
#include "records/CSheet_austrag.h"
#include "records/CSheet_behoerde_verkauf.h"
#include "resources/StringTable.h"
#include "shell/CommandIds.h"
#include "tests/records/SheetFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// Natural order N3, N1, N2; N1 and N2 are given out.
const QList<Entry> kThree = {
    {"04.02.2006", "Pistole", "9 mm Luger", "Walther", "P99", "N3", "", ""},
    {"05.01.2006", "Flinte", "12/70", "Beretta", "686", "N1", "01.03.2007", ""},
    {"31.12.2005", "Revolver", ".357 Magnum", "Smith", "Model 10", "N2", "15.02.2006", ""},
};

} // namespace

// The main view's commands that open the record sheets.
class TestViewSheets : public QObject {
    Q_OBJECT
private slots:
    void entryCommandOpensTheEntrySheet() {
        MainWindowFixture fx;
        UiScript script;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start());
        int mode = -1;
        // The handler reads SheetMode while the sheet is open, queues Yes for the cancel question
        // and rejects. The checks below expect mode 0 both inside and after, and expect all three
        // rows to remain after the cancel.
        auto opened = onModal<CSheetEingabe>([&](CSheetEingabe* sheet) {
            mode = SheetMode;
            script.answer(ui::IDYES); // 532: really cancel
            sheet->reject();
        });
        fx.frame()->SendCommand(cmd::ID_WAFFE_EINTRAGEN);
        QVERIFY(*opened);
        QCOMPARE(mode, 0);
        QCOMPARE(SheetMode, 0);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(532)});
        QCOMPARE(fx.view()->model()->rowCount(), 3);
    }

    void removalNeedsARowAndReselectsIt() {
        MainWindowFixture fx;
        UiScript script;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start("[Sort]\nCol=6\nUP=0\n"));
        // With no row selected yet, the command opens no sheet and only shows message 2000.
        fx.frame()->SendCommand(cmd::ID_WAFFE_AUSTRAGEN);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(2000)});

        fx.view()->OnTabelleAnzeigen();
        // The view item is looked up by its text in column 6, so the test does not depend on where
        // N3 lands in the view.
        const int item = fx.column(6).indexOf("N3");
        fx.view()->SelectItem(item);
        int position = -1;
        auto opened = onModal<CSheet_austrag>([&](CSheet_austrag* sheet) {
            // Position is the record's index in the book. N3 comes first in kThree's natural
            // order, so it is 0, and record 0 is read back below.
            position = sheet->Position;
            auto* name = sheet->austragung().findChild<QLineEdit*>("id1019");
            name->setText("Brandt");
            for (auto [id, text] : {std::pair{1021, "Jonas"}, {1027, "Lindenallee 5"}})
                sheet->austragung().findChild<QLineEdit*>(QStringLiteral("id%1").arg(id))->setText(text);
            for (auto [id, text] : {std::pair{1071, "66111"}, {1072, "Saarbrücken"}})
                sheet->austragung().findChild<QComboBox*>(QStringLiteral("id%1").arg(id))->setEditText(text);
            // Saving writes the removal fields into the record; closing then ends the modal loop
            // so that SendCommand returns.
            sheet->OnSpeichern();
            sheet->OnSchliessen();
        });
        fx.frame()->SendCommand(cmd::ID_WAFFE_AUSTRAGEN);
        QVERIFY(*opened);
        QCOMPARE(position, 0);
        CWaffenDaten row;
        row.Read(CurrentBookPath, 0);
        QCOMPARE(row.value(CWaffenDaten::AustragungName), QString("Brandt"));
        // Sorted by Waffennummer (column 6), the same row is selected again.
        QCOMPARE(fx.view()->SelectedItem(), item);
        QVERIFY(!fx.view()->ItemText(item, 8).isEmpty());
    }

    void saleLetterNeedsAWeaponGivenOut() {
        MainWindowFixture fx;
        UiScript script;
        fx.makeBook("Korvalisto 2006", kThree);
        QVERIFY(fx.start("[Sort]\nCol=6\nUP=0\n"));
        fx.view()->OnTabelleAnzeigen();
        fx.view()->SelectItem(fx.column(6).indexOf("N3"));
        // N3 has no given-out date in kThree, so the sale letter is refused with message 545.
        fx.frame()->SendCommand(cmd::ID_MITTEILUNG_VERKAUF);
        QCOMPARE(script.messages(), QStringList{resources::LoadString(545)});

        // The letter's authority page offers the default address of the letter settings.
        QFile::remove(DataFolder + "eigentum.mdb");
        // The letter settings database is made afresh after the old one is removed, so the
        // authority page has its default address to offer.
        SheetFixture::makeEigentum();
        // N2 has a given-out date, so this time the sheet opens.
        fx.view()->SelectItem(fx.column(6).indexOf("N2"));
        int position = -1;
        auto opened = onModal<CSheet_behoerde_verkauf>([&](CSheet_behoerde_verkauf* sheet) {
            position = sheet->Position;
            sheet->OnSchliessen();
        });
        fx.frame()->SendCommand(cmd::ID_MITTEILUNG_VERKAUF);
        QVERIFY(*opened);
        // N2 is third in kThree's order, so its Position is 2.
        QCOMPARE(position, 2);
        CWaffenDaten row;
        row.Read(CurrentBookPath, 2);
        QCOMPARE(row.value(CWaffenDaten::Temp1), QString()); // stored only when asked to
    }
};

QTEST_MAIN(TestViewSheets)
#include "test_view_sheets.moc"
