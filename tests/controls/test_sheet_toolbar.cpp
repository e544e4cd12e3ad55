/*
 * Tests CreateSheetToolbar and the toolbar bitmap helpers. A data-driven test builds each table
 * from expectations() into a Dialog that records received command ids. It checks placement, button
 * texts, tooltips, icons, object names and focus policy, and it checks that mouse clicks, Alt
 * mnemonics, Tab followed by Space, and F1 each deliver the table's commands in order. Other tests
 * cover a dialog without a layout, the sizes and contents of the bitmap strips, and a failed build
 * that returns null, leaves no toolbar behind and keeps the dialog working. The last test saves
 * PNG snapshots to a temporary folder or to the folder named in an environment variable.
 */
#include "controls/CommandTarget.h"
#include "controls/SheetToolbars.h"
#include "controls/ToolbarBitmaps.h"

#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <span>

using namespace controls;

namespace {

// A dialog with a toolbar, the way the program's dialogs receive its commands.
class Dialog : public QDialog, public CommandTarget {
public:
    // The line edit "id1050" with its buddy label "&Name:" gives the dialog its own Alt+N mnemonic
    // and a focusable control ahead of the toolbar. The OK button "id1" accepts the dialog.
    Dialog() {
        auto* layout = new QVBoxLayout(this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName("id1050");
        auto* label = new QLabel("&Name:", this);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("id1");
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    // Records ids in arrival order, so the tests can compare them with the expected sequence of
    // the table.
    void onCommand(int id) override { commands << id; }
    QList<int> commands;
};

// One expected toolbar. `texts` and `commands` run in parallel: entry i belongs to the i-th button
// that is not a separator, and `name` is the tag of the data row.
struct Expected {
    const char* name;
    const SheetToolbarTable* table;
    QStringList texts;
    QList<int> commands;
};

// Text lists shared by several tables below. Each list is in button order, as the buttons show
// them once the "&" is removed.
const QStringList kSheetTexts{"Speichern", "Drucken", "Druck Vorschau", "Hilfe", "Schließen"};
const QStringList kListTexts{"Drucken", "Druck Vorschau", "Hilfe", "Schließen"};
const QStringList kBookTexts{"Übernehmen", "Neu", "Bearbeiten", "Löschen", "Export", "Import", "Hilfe", "Schließen"};
const QStringList kImportTexts{"Speichern", "externe Datenbank öffnen", "Hilfe", "Schließen"};
const QStringList kHelpClose{"Hilfe", "Schließen"};
const QStringList kSaveHelpClose{"Speichern", "Hilfe", "Schließen"};

// A function-local static, built once on first use. The _data function and the test both index
// into this same list.
const QList<Expected>& expectations() {
    using namespace toolbars;
    static const QList<Expected> all = {
        {"Adr_Behoerde", &Adr_Behoerde, kBookTexts, {1, 3, 1098, 5, 4444, 4445, 1038, 3333}},
        {"Adr_Kunde", &Adr_Kunde, kBookTexts, {1, 3, 1098, 4, 4444, 4445, 1038, 3333}},
        {"Adr_Kunde_neu", &Adr_Kunde_neu, {"Übernehmen", "Hilfe", "Schließen"}, {1, 1038, 3333}},
        {"AktulleWaffenlDrucken", &AktulleWaffenlDrucken, kListTexts, {4, 2222, 3, 2}},
        {"DBImportBehoerde", &DBImportBehoerde, kImportTexts, {1000, 1001, 1038, 12}},
        {"DBImportKunden", &DBImportKunden, kImportTexts, {1000, 1001, 1038, 12}},
        {"ExportAdressenBehoerde", &ExportAdressenBehoerde, kHelpClose, {1038, 3333}},
        {"ExportAdressenKunde", &ExportAdressenKunde, kHelpClose, {1038, 3333}},
        {"ExpotExcel", &ExpotExcel, kHelpClose, {1038, 3333}},
        {"JournalDruck", &JournalDruck, kListTexts, {4, 2222, 3, 2}},
        {"Sammelaustragung", &Sammelaustragung, kHelpClose, {9, 3333}},
        {"Sammelaustragung_Eingabe", &Sammelaustragung_Eingabe, kSaveHelpClose, {1111, 138, 3333}},
        {"Sheet_austrag", &Sheet_austrag, kSheetTexts, {1111, 4, 2222, 3, 3333}},
        {"Sheet_behoerde_kauf", &Sheet_behoerde_kauf, kSheetTexts, {1111, 4, 2222, 3, 3333}},
        {"Sheet_behoerde_verkauf", &Sheet_behoerde_verkauf, kSheetTexts, {1111, 4, 2222, 3, 3333}},
        {"SheetEingabe", &SheetEingabe, kSheetTexts, {1111, 4, 2222, 3, 3333}},
        {"Sheet_Einstellung", &Sheet_Einstellung, kSaveHelpClose, {1111, 3, 2}},
        {"Sicherung", &Sicherung, kHelpClose, {1038, 3333}},
        {"ZeitraumWaffenlDrucken", &ZeitraumWaffenlDrucken, kListTexts, {4, 2222, 3, 2}},
    };
    return all;
}

// Skips separators so that button i lines up with entry i of Expected. Each button is the widget
// the toolbar created for its action, kept in toolbar order.
QList<QToolButton*> buttonsOf(QToolBar* toolbar) {
    QList<QToolButton*> buttons;
    for (QAction* action : toolbar->actions()) {
        if (!action->isSeparator())
            buttons << qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    }
    return buttons;
}

// When the variable is unset or empty the snapshots go to the temporary folder. Otherwise a "/" is
// appended so that file names can be added directly.
QString snapshotFolder(const TempFolder& temp) {
    const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR");
    return folder.isEmpty() ? temp.path() : folder + "/";
}

} // namespace

class TestSheetToolbar : public QObject {
    Q_OBJECT
private slots:
    void everyDialogsToolbar_data();
    void everyDialogsToolbar();
    void dialogWithoutLayout();
    void bitmapsHoldTheirPictures();
    void toolbarThatCannotBeBuiltLeavesTheDialogWorking();
    void snapshots();
};

// Each row carries only an index into expectations() and is tagged with that table's name.
void TestSheetToolbar::everyDialogsToolbar_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < expectations().size(); ++i)
        QTest::newRow(expectations()[i].name) << i;
}

void TestSheetToolbar::everyDialogsToolbar() {
    QFETCH(int, index);
    const Expected& expected = expectations()[index];
    Dialog dialog;
    QToolBar* toolbar = CreateSheetToolbar(&dialog, *expected.table);
    QVERIFY(toolbar);
    // The toolbar's object name is "id" followed by the table's toolbarId. Buttons use the same
    // scheme with their command id, checked below.
    QCOMPARE(toolbar->objectName(), QString("id%1").arg(expected.table->toolbarId));
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The toolbar is installed as the layout's menu bar, which is why its top edge must be 0 once
    // the dialog is shown.
    QCOMPARE(dialog.layout()->menuBar(), toolbar);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwait::kHangGuardMs));
    QCOMPARE(toolbar->geometry().top(), 0);

    const QList<QToolButton*> buttons = buttonsOf(toolbar);
    QCOMPARE(buttons.size(), expected.texts.size());
    // The number of buttons must also equal the picture count the table declares.
    QCOMPARE(buttons.size(), expected.table->pictureCount);
    for (int i = 0; i < buttons.size(); ++i) {
        // The text with the "&" of its mnemonic, which the button shows as an underlined letter.
        QCOMPARE(buttons[i]->text().remove(u'&'), expected.texts[i]);
        QCOMPARE(buttons[i]->toolTip(), expected.texts[i]);
        QVERIFY(!buttons[i]->icon().isNull());
        QVERIFY(buttons[i]->autoRaise()); // flat
        QVERIFY(buttons[i]->isVisible()); // none behind an extension arrow
        QCOMPARE(buttons[i]->focusPolicy(), Qt::TabFocus);
        QCOMPARE(buttons[i]->objectName(), QString("id%1").arg(expected.commands[i]));
        // Clicking every button in order should leave dialog.commands equal to expected.commands,
        // which is compared after the loop.
        QTest::mouseClick(buttons[i], Qt::LeftButton);
    }
    QCOMPARE(dialog.commands, expected.commands);

    // The keyboard reaches every button: Alt and its own letter (none taken twice, none the dialog's own
    // "&Name"), Tab after the dialog's own controls, Space on the focused button, F1 for "Hilfe".
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog, testwait::kHangGuardMs));
    dialog.commands.clear();
    // The set starts with the dialog's own Alt+N, so a button that reuses that letter fails just
    // like two buttons sharing a letter.
    QSet<QKeySequence> mnemonics{QKeySequence::mnemonic("&Name:")};
    for (QToolButton* button : buttons) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(button->text()));
        QVERIFY2(!mnemonics.contains(mnemonic), qPrintable(button->text()));
        mnemonics.insert(mnemonic);
        // The mnemonic is sent to the dialog, not to the button, as a user pressing Alt and the
        // letter would do.
        QTest::keySequence(&dialog, mnemonic);
    }
    // A mnemonic presses its button visibly: the click comes a moment later.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.commands, expected.commands, testwait::kHangGuardMs);
    dialog.commands.clear();
    dialog.findChild<QLineEdit*>("id1050")->setFocus();
    QList<QWidget*> reached;
    // Starting from the line edit, the test presses Tab a few more times than there are buttons,
    // so the chain passes the OK button and every toolbar button. Each focus widget reached is
    // recorded.
    for (int i = 0; i < buttons.size() + 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    for (QToolButton* button : buttons) {
        QVERIFY2(reached.contains(button), qPrintable(button->text()));
        button->setFocus();
        // Space on a focused tool button clicks it, so the commands again arrive in button order.
        QTest::keyClick(button, Qt::Key_Space);
    }
    QCOMPARE(dialog.commands, expected.commands);
    dialog.commands.clear();
    // F1 is pressed in the line edit, not on the toolbar, and must yield only the help command.
    // For Adr_Behoerde, "Hilfe" is at index 6, so the expected list is {1038}.
    QTest::keyClick(dialog.findChild<QLineEdit*>("id1050"), Qt::Key_F1);
    const int help = expected.commands[expected.texts.indexOf("Hilfe")];
    QCOMPARE(dialog.commands, QList<int>{help});
}

// Without a layout there is no menu bar slot, so the toolbar is expected at the dialog's origin
// and at least as wide as its size hint.
void TestSheetToolbar::dialogWithoutLayout() {
    QDialog plain;
    plain.resize(100, 80);
    QToolBar* toolbar = CreateSheetToolbar(&plain, toolbars::Sheet_austrag);
    QVERIFY(toolbar);
    QCOMPARE(toolbar->pos(), QPoint(0, 0));
    QVERIFY(toolbar->width() >= toolbar->sizeHint().width());
}

void TestSheetToolbar::bitmapsHoldTheirPictures() {
    // Each pair is a bitmap id and its picture count. A strip is 23×20 per picture side by side,
    // so id 137 with 6 pictures is 138×20.
    for (const auto& [id, count] : {std::pair{137, 6}, std::pair{177, 4}, std::pair{777, 8}}) {
        const QImage bitmap = LoadToolbarBitmap(id);
        QCOMPARE(bitmap.size(), QSize(23 * count, 20));
        QCOMPARE(ToolbarBitmapPictureCount(id), count);
        for (int i = 0; i < count; ++i) {
            const QImage picture = ToolbarPicture(id, i);
            QCOMPARE(picture.size(), QSize(23, 20));
            int inked = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    inked += qAlpha(picture.pixel(x, y)) > 128;
            QVERIFY2(inked > 30, qPrintable(QString("picture %1 of %2 is nearly empty").arg(i).arg(id)));
        }
        // An index equal to the count is one past the last picture and yields a null image.
        QVERIFY(ToolbarPicture(id, count).isNull());
        // At scale 2.0 both dimensions double, giving 46 per picture by 40. For id 777, that is
        // 368×40.
        QCOMPARE(LoadToolbarBitmap(id, 2.0).size(), QSize(46 * count, 40));
    }
    // Id 138 is expected to give a null image.
    QVERIFY(LoadToolbarBitmap(138).isNull());
}

void TestSheetToolbar::toolbarThatCannotBeBuiltLeavesTheDialogWorking() {
    UiScript script;
    static constexpr SheetToolbarButton buttons[] = {ToolbarButton(1111, 0, 0)};
    // A table with a single button, which CreateSheetToolbar is expected to reject by returning
    // null.
    const SheetToolbarTable broken{23, 4711, 1, toolbars::TextsSheet, buttons};
    Dialog dialog;
    QCOMPARE(CreateSheetToolbar(&dialog, broken), nullptr);
    // A null dialog is rejected as well.
    QCOMPARE(CreateSheetToolbar(nullptr, toolbars::Sheet_austrag), nullptr);
    // The failed attempt must leave no toolbar behind in the dialog.
    QCOMPARE(dialog.findChild<QToolBar*>(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwait::kHangGuardMs));
    // The dialog's own OK button still works and accepts the dialog.
    QTest::mouseClick(dialog.findChild<QPushButton*>("id1"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The UiScript created at the start must have recorded no requests during any of this.
    QVERIFY(script.requests().isEmpty());
}

void TestSheetToolbar::snapshots() {
    // One dialog per bitmap, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps them).
    TempFolder temp;
    const QString folder = snapshotFolder(temp);
    // One table for each of the three bitmap ids, each saved as a grab of the shown dialog.
    for (const auto& [name, table] :
         {std::pair{"sheet_137", &toolbars::Sheet_austrag}, std::pair{"import_177", &toolbars::DBImportBehoerde},
          std::pair{"addressbook_777", &toolbars::Adr_Behoerde}}) {
        Dialog dialog;
        QVERIFY(CreateSheetToolbar(&dialog, *table));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, testwait::kHangGuardMs));
        const QString path = folder + name + ".png";
        QVERIFY(dialog.grab().save(path));
        QVERIFY(QFileInfo(path).size() > 0);
    }
    for (int id : {137, 177, 777}) {
        const QImage bitmap = LoadToolbarBitmap(id);
        // Eight times each dimension, filled white so that transparent pixels show as white.
        // drawImage into the whole rectangle scales the strip up.
        QImage large(bitmap.size() * 8, QImage::Format_ARGB32);
        large.fill(Qt::white);
        QPainter painter(&large);
        painter.drawImage(large.rect(), bitmap);
        QVERIFY(large.save(folder + QString("bitmap_%1_x8.png").arg(id)));
    }
}

QTEST_MAIN(TestSheetToolbar)
#include "test_sheet_toolbar.moc"
