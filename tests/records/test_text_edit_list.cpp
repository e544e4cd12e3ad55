/*
 * Tests an editor dialog for a sorted list of texts stored in an ini file, the single-line text
 * input it opens, and the weapon page that launches the editor. Each test builds a SheetFixture,
 * whose default Waffenart.ini holds two entries; pickList replaces a file's entries, and f.script
 * collects the messages the dialogs report. A modal dialog is answered by a handler registered
 * with onModal before the click that opens it, and the returned shared flag is checked afterwards
 * to prove the handler ran. After each edit the file is read back, to show that changes are
 * written at once rather than on OK.
 */
#include "SheetFixture.h"
#include "records/CSheetEingabe.h"
#include "records/CTextEditList.h"
#include "records/CTextEingabe.h"
#include "records/CWaffe.h"
#include "resources/StringTable.h"
#include "tests/support/ModalDriver.h"

#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

const QString kFile = QStringLiteral("Waffenart.ini");

// Reads the stored form directly: the count under Eintrag/Anzahl, then keys "1" to count. A
// missing count falls back to "0", which gives an empty list.
QStringList fileEntries() {
    const QString path = DataFolder + kFile;
    QStringList entries;
    const int count = NumberValue(ReadSettingString("Eintrag", "Anzahl", "0", path));
    for (int i = 1; i <= count; ++i)
        entries << ReadSettingString("Eintrag", QString::number(i), QString(), path);
    return entries;
}

// Returns the rows in display order, so comparisons also check sorting.
QStringList listTexts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Buttons are found by object name, "id" followed by the number. A failed QVERIFY here returns
// only from this helper, but it still marks the test as failed.
void click(QWidget* dialog, int id) {
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the next text input with `text` (typed) and OK.
std::shared_ptr<bool> typeText(const QString& text) {
    // selectAll comes first so that the typed keys replace any preset text instead of appending to
    // it.
    return onModal<CTextEingabe>([text](CTextEingabe* input) {
        auto* edit = input->findChild<QLineEdit*>("id1087");
        edit->selectAll();
        QTest::keyClicks(edit, text);
        click(input, 1);
    });
}

} // namespace

class TestTextEditList : public QObject {
    Q_OBJECT
private slots:
    void newChangeDeleteWriteTheFileAtOnce() {
        SheetFixture f; // Waffenart.ini: Repetierbüchse, Pistole
        CTextEditList editor;
        editor.Title = "Waffenart";
        editor.FileName = kFile;
        editor.show();
        QCOMPARE(editor.windowTitle(), QString("Waffenart"));
        auto* list = editor.findChild<QListWidget*>("id1084");
        // The list comes out sorted even though the fixture file stores Repetierbüchse first.
        QCOMPARE(listTexts(list), QStringList({"Pistole", "Repetierbüchse"}));

        auto typed = typeText("Flinte");
        // Flinte is inserted at its sorted place, row 0, and becomes the current item.
        click(&editor, 1085);
        QVERIFY(*typed);
        QCOMPARE(listTexts(list), QStringList({"Flinte", "Pistole", "Repetierbüchse"}));
        QCOMPARE(list->currentItem()->text(), QString("Flinte"));
        // The file is rewritten in list order at once.
        QCOMPARE(fileEntries(), listTexts(list));

        // A changed entry moves to its place in the order, and stays chosen.
        list->setCurrentRow(0);
        typed = typeText("Zimmerstutzen");
        // Row 0 holds Flinte, so the renamed Zimmerstutzen moves to the end of the sorted list.
        click(&editor, 1086);
        QVERIFY(*typed);
        QCOMPARE(fileEntries(), QStringList({"Pistole", "Repetierbüchse", "Zimmerstutzen"}));
        QCOMPARE(list->currentItem()->text(), QString("Zimmerstutzen"));

        list->setCurrentRow(0);
        // Row 0 is now Pistole, so deleting it leaves two entries and shows no message.
        click(&editor, 1121);
        QCOMPARE(fileEntries(), QStringList({"Repetierbüchse", "Zimmerstutzen"}));
        QVERIFY(f.script.messages().isEmpty());

        list->setCurrentRow(0);
        click(&editor, 1);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.ChosenText, QString("Repetierbüchse"));
    }

    // German order without regard to case: umlauts beside their letters, small letters among capitals.
    void listsSortAsAGermanReaderLooksThemUp() {
        SheetFixture f;
        const QStringList file = {"luftgewehr", "Ast", "Ärmelschutz", "Zielfernrohr", "Arm", "Büchse", "bockflinte"};
        // Arm precedes Ärmelschutz because Ä sorts as A and Arm is a prefix; bockflinte precedes
        // Büchse because o sorts before ü read as u.
        const QStringList sorted = {"Arm", "Ärmelschutz", "Ast", "bockflinte", "Büchse", "luftgewehr", "Zielfernrohr"};
        SheetFixture::pickList(kFile, file);
        CTextEditList editor;
        editor.FileName = kFile;
        editor.show();
        QCOMPARE(listTexts(editor.findChild<QListWidget*>("id1084")), sorted);
        editor.close();

        // The weapon page's type box must show the same order as the editor.
        CSheetEingabe sheet;
        sheet.show();
        auto* art = sheet.waffe().findChild<QComboBox*>("id1050");
        QStringList inBox;
        for (int i = 0; i < art->count(); ++i)
            inBox << art->itemText(i);
        QCOMPARE(inBox, sorted);
    }

    void refusalsAndTheEmptiedList() {
        SheetFixture f;
        SheetFixture::pickList(kFile, {"Pistole"});
        CTextEditList editor;
        editor.FileName = kFile;
        editor.show();
        auto* list = editor.findChild<QListWidget*>("id1084");
        // Change or delete without a selection.
        list->clearSelection();
        click(&editor, 1086);
        click(&editor, 1121);
        // Each of the two clicks without a selection reports message 2002.
        QCOMPARE(f.script.messages(), QStringList(2, resources::LoadString(2002)));
        // Deleting the last entry cannot be written: the file keeps it.
        list->setCurrentRow(0);
        // With a single entry, deleting shows message 1005 and leaves the file unchanged, but the
        // row is still removed from the list.
        click(&editor, 1121);
        QCOMPARE(f.script.messages().last(), resources::LoadString(1005));
        QCOMPARE(fileEntries(), QStringList{"Pistole"});
        QCOMPARE(list->count(), 0);
        // OK without a selection: an empty choice.
        click(&editor, 1);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.ChosenText, QString());
    }

    void inputRefusesEmptyTextAndStopsAt55() {
        SheetFixture f;
        CTextEingabe input;
        input.Title = "Neuer Text";
        input.show();
        auto* edit = input.findChild<QLineEdit*>("id1087");
        // Pressing OK with empty text shows message 2001 and keeps the dialog open.
        click(&input, 1);
        QCOMPARE(f.script.messages(), QStringList{resources::LoadString(2001)});
        QVERIFY(input.isVisible());
        // Sixty characters are typed, and the input keeps only the first 55.
        QTest::keyClicks(edit, QString(60, 'x'));
        QCOMPARE(edit->text().size(), 55);
        click(&input, 1);
        QCOMPARE(input.result(), int(QDialog::Accepted));
        QCOMPARE(input.Text, QString(55, 'x'));
    }

    void weaponPageReloadsItsListAfterTheEditor() {
        SheetFixture f;
        CSheetEingabe sheet;
        sheet.show();
        auto* art = sheet.waffe().findChild<QComboBox*>("id1050");
        // Handschrift is not in the list, so keeping it proves the page does not reset its value
        // on reload.
        art->setEditText("Handschrift");
        // Cancelled or left with Escape: the list is read again from its file; the page keeps its value.
        auto done = onModal<CTextEditList>([](CTextEditList* editor) { click(editor, 2); });
        click(&sheet.waffe(), 1038);
        QVERIFY(*done);
        QCOMPARE(art->currentText(), QString("Handschrift"));
        art->setCurrentIndex(art->findText("Pistole"));
        done = onModal<CTextEditList>([](CTextEditList* editor) { QTest::keyClick(editor, Qt::Key_Escape); });
        click(&sheet.waffe(), 1038);
        QVERIFY(*done);
        QCOMPARE(art->currentText(), QString("Pistole"));
        // OK selects the chosen entry.
        done = onModal<CTextEditList>([](CTextEditList* editor) {
            auto* list = editor->findChild<QListWidget*>("id1084");
            // In the sorted list Pistole, Repetierbüchse, row 1 is Repetierbüchse.
            list->setCurrentRow(1);
            click(editor, 1);
        });
        click(&sheet.waffe(), 1038);
        QVERIFY(*done);
        QCOMPARE(art->currentText(), QString("Repetierbüchse"));
        // An empty file leaves the box as it is.
        SheetFixture::pickList(kFile, {});
        art->setEditText("Eigenbau");
        done = onModal<CTextEditList>([](CTextEditList* editor) { click(editor, 2); });
        click(&sheet.waffe(), 1038);
        QVERIFY(*done);
        QCOMPARE(art->currentText(), QString("Eigenbau"));
        // The two entries loaded earlier stay in the box, because an empty file does not clear it.
        QCOMPARE(art->count(), 2);
    }
};

QTEST_MAIN(TestTextEditList)
#include "test_text_edit_list.moc"
