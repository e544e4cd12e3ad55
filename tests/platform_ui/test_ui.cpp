#include "platform/ui/Ui.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestUi : public QObject {
    Q_OBJECT
private slots:
    void messageBoxAnswersFromTheScript() {
        UiScript script;
        script.answer(ui::IDNO);
        QCOMPARE(ui::MessageBoxId(nullptr, 2001, ui::MB_YESNO | ui::MB_ICONINFORMATION), int(ui::IDNO));
        // Without a queued answer the first button answers, as Enter would.
        QCOMPARE(ui::MessageBox(nullptr, "x", "y", ui::MB_YESNO), int(ui::IDYES));
        QCOMPARE(ui::MessageBox(nullptr, "x", "y", ui::MB_OK), int(ui::IDOK));
        QCOMPARE(script.messages(), QStringList({"Bitte machen Sie eine Eingabe!", "x", "x"}));
        QCOMPARE(script.requests().first().caption, QString("Hinweis"));
        QCOMPARE(script.unanswered(), 2);
    }

    void chooseFolderFillsTheControlOrLeavesIt() {
        UiScript script;
        QDialog dialog;
        auto* label = new QLabel("alt", &dialog);
        label->setObjectName("id1093");
        script.answerPath("/srv/daten");
        QVERIFY(ui::ChooseFolder(&dialog, 1093));
        QCOMPARE(label->text(), QString("/srv/daten"));
        QCOMPARE(script.requests().last().caption, QString("Durchsuchen"));
        QVERIFY(!ui::ChooseFolder(&dialog, 1093)); // cancelled
        QCOMPARE(label->text(), QString("/srv/daten"));
    }

    // A file or folder dialog opens in the home folder at first, then in the folder of the last choice; a start
    // with a folder of its own opens there.
    void fileDialogsStartAtHomeThenInTheLastFolder() {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString exports = temp.filePath("Export");
        const QString backups = temp.filePath("Sicherung");
        QVERIFY(QDir().mkpath(exports) && QDir().mkpath(backups));
        UiScript script;
        script.answerPath(exports + "/Kunden.csv");
        ui::GetSaveFileName(nullptr, QString(), QString(), "CSV (*.csv)");
        QCOMPARE(script.requests().last().folder, QDir::homePath());
        ui::BrowseForFolder(nullptr, QString()); // cancelled: the last folder stays
        QCOMPARE(script.requests().last().folder, exports);
        script.answerPath(backups);
        ui::BrowseForFolder(nullptr, QString());
        QCOMPARE(script.requests().last().folder, exports);
        ui::GetOpenFileName(nullptr, QString(), "*.csv", "CSV (*.csv)");
        QCOMPARE(script.requests().last().folder, backups);
        QCOMPARE(script.requests().last().text, QString("*.csv"));
        ui::GetOpenFileName(nullptr, QString(), exports + "/*.csv", "CSV (*.csv)");
        QCOMPARE(script.requests().last().folder, exports);
    }

    // The real dialog opens in the home folder, not in the folder the program runs from.
    void realFileDialogOpensAtHome() {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(temp.path()));
        QString opened;
        auto done = onModal<QFileDialog>(
            [&](QFileDialog* dialog) {
                opened = dialog->directory().absolutePath();
                dialog->reject();
            },
            120000);
        const QString path = ui::GetSaveFileName(nullptr, QString(), QString(), "CSV (*.csv)");
        QDir::setCurrent(cwd);
        QVERIFY(*done);
        QVERIFY(path.isEmpty());
        QCOMPARE(opened, QDir(QDir::homePath()).absolutePath());
    }

    void realMessageBoxIsDrivenWithoutBlocking() {
        // No script installed: a real box appears and is closed from its own event loop.
        auto done = onModal<QDialog>([](QDialog* box) { box->reject(); });
        const int result = ui::MessageBox(nullptr, "Frage", "Hinweis", ui::MB_YESNO);
        QVERIFY(*done);
        QCOMPARE(result, int(ui::IDNO));
    }

    void defaultButtonAnswersEnter() {
        // The real box's default button is the one Enter presses.
        for (unsigned type : {unsigned(ui::MB_YESNO), unsigned(ui::MB_YESNO | ui::MB_DEFBUTTON2)}) {
            QString defaultText;
            auto done = onModal<QMessageBox>([&defaultText](QMessageBox* box) {
                defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
                QTest::keyClick(box, Qt::Key_Return);
            });
            const int result = ui::MessageBox(nullptr, "Frage", "Hinweis", type);
            QVERIFY(*done);
            QCOMPARE(result, ui::DefaultAnswer(type));
            QCOMPARE(defaultText, QString(type & ui::MB_DEFBUTTON2 ? "&Nein" : "&Ja"));
        }
        QCOMPARE(ui::DefaultAnswer(ui::MB_OK | ui::MB_DEFBUTTON2), int(ui::IDOK));
        QCOMPARE(ui::DefaultAnswer(ui::MB_YESNOCANCEL), int(ui::IDYES));
    }
};

QTEST_MAIN(TestUi)
#include "test_ui.moc"
