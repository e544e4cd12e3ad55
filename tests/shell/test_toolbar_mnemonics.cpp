// The toolbars of the sheets and dialogs reach every button by Alt and a letter: no button takes a letter that a
// caption of the dialog uses on any of its pages (Alt would then reach only one of them), nor one of another
// button.
#include "controls/SheetToolbars.h"
#include "records/CAdr_Behoerde.h"
#include "records/CAdr_Kunde.h"
#include "records/CAdr_Kunde_neu.h"
#include "records/CSammelaustragung_Eingabe.h"
#include "shell/CommandIds.h"
#include "tests/records/BookFixture.h"
#include "tests/records/PrintFixture.h"
#include "tests/records/SheetFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UiScript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The letter after a single "&" of `text`, lower case; a null character when there is none.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2)) {
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
    }
    return {};
}

bool insideToolbar(const QWidget* widget, const QWidget* dialog) {
    for (const QWidget* w = widget->parentWidget(); w && w != dialog; w = w->parentWidget()) {
        if (qobject_cast<const QToolBar*>(w))
            return true;
    }
    return false;
}

// What clashes in `dialog`, as "button / caption" texts; every page's captions count, shown or not.
QStringList clashesOf(const QWidget* dialog) {
    QHash<QChar, QString> captions;
    const auto add = [&captions](const QString& text) {
        const QChar letter = mnemonicOf(text);
        if (!letter.isNull())
            captions.insert(letter, text);
    };
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!insideToolbar(button, dialog))
            add(button->text());
    }
    for (const QGroupBox* box : dialog->findChildren<QGroupBox*>())
        add(box->title());
    for (const QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i)
            add(tabs->tabText(i));
    }
    QStringList clashes;
    QHash<QChar, QString> tools;
    const QList<QToolBar*> toolbars = dialog->findChildren<QToolBar*>();
    for (const QToolBar* toolbar : toolbars) {
        for (const QToolButton* button : toolbar->findChildren<QToolButton*>()) {
            if (!button->defaultAction() || button->defaultAction()->isSeparator())
                continue; // the extension arrow
            const QChar letter = mnemonicOf(button->text());
            if (letter.isNull()) {
                // Only a text whose every letter is taken goes without one.
                for (QChar c : button->text()) {
                    if (c.isLetter() && !captions.contains(c.toLower()) && !tools.contains(c.toLower()))
                        clashes << button->text() + " / (no letter, " + c + " free)";
                }
                continue;
            }
            if (captions.contains(letter))
                clashes << button->text() + " / " + captions.value(letter);
            else if (tools.contains(letter))
                clashes << button->text() + " / " + tools.value(letter);
            tools.insert(letter, button->text());
        }
    }
    return clashes;
}

// Notes the clashes of the modal dialog `T` into `results` once it is shown, then closes it.
template <class T> std::shared_ptr<bool> checkModal(std::shared_ptr<QStringList> results) {
    return onModal<T>(
        [results](T* dialog) {
            const QString name = dialog->metaObject()->className();
            if (!dialog->template findChild<QToolBar*>())
                *results << name + ": no toolbar";
            for (const QString& clash : clashesOf(dialog))
                *results << name + ": " + clash;
            dialog->reject();
        },
        120000);
}

// The dealer's data and the print layout, which the letter sheets and the settings sheet read (the
// installation's eigentum.mdb is only a stand-in file).
void useDealerData(const MainWindowFixture& fx) {
    QFile::remove(fx.prog + "DATA/eigentum.mdb");
    SheetFixture::makeEigentum();
    printfixture::makeLayout();
}

const QList<QStringList> kEntries = {{"01.02.2026", "Pistole", "9mm", "Berkel", "P1", "N1", ""},
                                     {"03.02.2026", "Revolver", ".357", "Ortwin", "R1", "N2", "10.03.2026"}};

} // namespace

class TestToolbarMnemonics : public QObject {
    Q_OBJECT
private slots:
    // Each command of the main window that opens a dialog with a toolbar.
    void commandDialogs_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("row"); // selected first, -1 = none
        QTest::newRow("Eintragung") << cmd::ID_WAFFE_EINTRAGEN << -1;
        QTest::newRow("Austragung") << cmd::ID_WAFFE_AUSTRAGEN << 0;
        QTest::newRow("Mitteilung Kauf") << cmd::ID_MITTEILUNG_KAUF << 0;
        QTest::newRow("Mitteilung Verkauf") << cmd::ID_MITTEILUNG_VERKAUF << 1;
        QTest::newRow("Einstellung") << cmd::ID_EINSTELLUNG_EIGENTUEMER << -1;
        QTest::newRow("Sammelaustragung") << cmd::ID_SAMMELAUSTRAGUNG << -1;
        QTest::newRow("aktuelle Waffen") << cmd::ID_AKTUELLE_WAFFEN_DRUCKEN << -1;
        QTest::newRow("Zeitraum") << cmd::ID_ZEITRAUM_DRUCKEN << -1;
        QTest::newRow("Jahresabschluss") << cmd::ID_JAHRESABSCHLUSS << -1;
        QTest::newRow("Datenexport") << cmd::ID_DATENEXPORT << -1;
        QTest::newRow("Datensicherung") << cmd::ID_DATENSICHERUNG << -1;
    }

    void commandDialogs() {
        QFETCH(int, command);
        QFETCH(int, row);
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kEntries);
        UiScript script;
        QVERIFY(fx.start());
        useDealerData(fx);
        if (row >= 0)
            fx.view()->list()->selectRow(row);
        auto results = std::make_shared<QStringList>();
        auto checked = checkModal<QDialog>(results);
        fx.frame()->SendCommand(command);
        QVERIFY2(*checked, qPrintable(script.messages().join('|')));
        QVERIFY2(results->isEmpty(), qPrintable(results->join('\n')));
    }

    // The address books, their entry dialog and their import, and the bulk removal's buyer dialog.
    void nestedDialogs() {
        MainWindowFixture fx;
        fx.makeBook("Korvalisto 2006", kEntries);
        UiScript script;
        QVERIFY(fx.start());
        useDealerData(fx);
        QStringList results;
        QStringList seen;
        const auto note = [&](QDialog* dialog) {
            if (!dialog->findChild<QToolBar*>())
                return; // the authority book's entry dialog has buttons of its own
            seen << dialog->metaObject()->className();
            for (const QString& clash : clashesOf(dialog))
                results << QString(dialog->metaObject()->className()) + ": " + clash;
        };
        const auto noteNextModal = [&note] {
            return onModal<QDialog>(
                [&note](QDialog* shown) {
                    note(shown);
                    shown->reject();
                },
                120000);
        };
        auto* customers = new CAdr_Kunde;
        customers->DatabaseName = QStringLiteral("Adresse_Kunde");
        auto* authorities = new CAdr_Behoerde;
        authorities->DatabaseName = QStringLiteral("Adresse_Behörde");
        for (QDialog* dialog : std::initializer_list<QDialog*>{customers, authorities}) {
            dialog->show();
            note(dialog);
            auto entry = noteNextModal();
            clickTool(dialog, controls::AddressBookCommand::Neu);
            QVERIFY(*entry);
            auto import = noteNextModal();
            clickTool(dialog, controls::AddressBookCommand::Import);
            QVERIFY(*import);
            delete dialog;
        }
        CSammelaustragung_Eingabe buyer;
        buyer.show();
        note(&buyer);
        QCOMPARE(seen, QStringList({"CAdr_Kunde", "CAdr_Kunde_neu", "CDBImportKunden", "CAdr_Behoerde",
                                    "CDBImportBehoerde", "CSammelaustragung_Eingabe"}));
        QVERIFY2(results.isEmpty(), qPrintable(results.join('\n')));
    }
};

QTEST_MAIN(TestToolbarMnemonics)
#include "test_toolbar_mnemonics.moc"
