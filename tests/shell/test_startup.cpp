#include "base/Globals.h"
#include "resources/StringTable.h"
#include "shell/CKorvalistoApp.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "store/Passwords.h"
#include "tests/shell/DialogQueue.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/LockingProcess.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"
#include "tests/transfer/NoFileOverride.h"
#include "transfer/DataFolderRestore.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void accept(QDialog* d) {
    clickButton(d, 1);
}
void cancel(QDialog* d) {
    clickButton(d, 2);
}

QString settingsOf(const ShellFixture& fx, const QString& data = {}) {
    return (data.isEmpty() ? fx.prog + "DATA/" : data) + "PC1/Korvalisto_Mervale_Vela.ini";
}

// Every file, folder and link below `folder`, hidden ones too, sorted.
QStringList pathsBelow(const QString& folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

// Every item of the main menu as "caption|id" (submenus as "caption>"), depth first.
QStringList menuLines(const QList<QAction*>& actions) {
    QStringList lines;
    for (QAction* a : actions) {
        if (a->isSeparator())
            lines.append("-");
        else if (a->menu())
            lines.append(a->text() + ">"), lines += menuLines(a->menu()->actions()), lines.append("<");
        else
            lines.append(a->text() + "|" + a->data().toString());
    }
    return lines;
}

// Starts the program, the agreement accepted for good (its box ticked).
bool startAcceptingForGood(CKorvalistoApp& app) {
    DialogQueue queue;
    queue.then([](QDialog* d) {
        d->findChild<QCheckBox*>("id555")->setChecked(true);
        accept(d);
    });
    return app.InitInstance();
}

// Starts the program with the agreement accepted: it takes `data`, the folder of inst.ini, without the
// data-folder dialog.
void startOnTheRecordedFolder(const ShellFixture& fx, const QString& data) {
    DialogQueue queue;
    queue.then(accept);
    CKorvalistoApp app(fx.prog);
    QVERIFY(app.InitInstance());
    QCOMPARE(queue.seen(), QStringList{"CAnmeldung"});
    QCOMPARE(DataFolder, data);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
public:
    // The screen of the notebook on which the main window once stood taller than the screen.
    static void initMain() { UseOffscreenScreen(1280, 800); }

private slots:
    void firstStartWithoutInstIniCancelledTwice() {
        ShellFixture fx;
        fx.write("prog/e1.chm", "chm");
        UiScript script;
        DialogQueue queue;
        queue.then(cancel);
        queue.then(cancel);
        queue.then(accept);
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QCOMPARE(queue.seen(), QStringList({"CDaten_Verzeichnis", "CDaten_Verzeichnis", "CAnmeldung"}));
        QCOMPARE(ProgramFolder, fx.prog);
        QCOMPARE(DataFolder, fx.prog + "DATA/");
        QCOMPARE(ComputerFolder, QString("PC1/"));
        QCOMPARE(SettingsFileName, QString("Korvalisto_Mervale_Vela.ini"));
        QVERIFY(QFileInfo(fx.prog + "DATA/PC1").isDir());
        QVERIFY(script.messages().isEmpty());
        QVERIFY(app.mainFrame());
        QVERIFY(app.mainFrame()->isVisible());
        QCOMPARE(app.mainFrame()->windowTitle(), QString("Korvalisto Mervale Vela"));
        // First start: the first-steps page is shown and its menu item checked.
        QCOMPARE(ShowFirstSteps, 1);
        QCOMPARE(fx.shown, QStringList{fx.prog + "e1.chm|Erste_Schritte.htm"});
        QVERIFY(app.mainFrame()->isMenuItemChecked(cmd::ID_ERSTE_SCHRITTE));
    }

    void dataPathFromInstIni_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("without slash") << "daten";
        QTest::newRow("with slash") << "daten/";
    }

    void dataPathFromInstIni() {
        QFETCH(QString, path);
        ShellFixture fx;
        const QString data = fx.folder("daten/");
        fx.write("daten/eigentum.mdb");
        fx.write("prog/inst.ini", ("[Daten]\nPath=" + fx.temp.path() + path + "\n").toUtf8());
        startOnTheRecordedFolder(fx, data);
        QVERIFY(QFileInfo(data + "PC1").isDir());
    }

    // A restore stopped between its two renames: the data folder is gone, the restored one lies beside it.
    // The start finishes the swap and says so before it looks for the dealer's database.
    void anInterruptedRestoreIsFinishedBeforeTheDataFolderIsRead() {
        ShellFixture fx;
        const QString data = fx.temp.path() + "daten/";
        fx.write(".daten.Wiederherstellung_15_12_2026_10_00_05/eigentum.mdb", "wiederhergestellt");
        fx.write("Recover_15_12_2026_10_00_05/eigentum.mdb", "vorher");
        fx.write(".daten.Wiederherstellung",
                 ".daten.Wiederherstellung_15_12_2026_10_00_05\nRecover_15_12_2026_10_00_05\n");
        fx.write("prog/inst.ini", ("[Daten]\nPath=" + data + "\n").toUtf8());
        UiScript script;
        startOnTheRecordedFolder(fx, data);
        QCOMPARE(script.messages(),
                 QStringList{resources::LoadString(5314).arg(fx.temp.path() + "Recover_15_12_2026_10_00_05/")});
        QFile restored(data + "eigentum.mdb");
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(restored.readAll(), QByteArray("wiederhergestellt"));
        QVERIFY(!QFileInfo::exists(fx.temp.path() + ".daten.Wiederherstellung"));
    }

    void dataFolderWithoutEigentumIsOfferedTheDialogOnce() {
        ShellFixture fx;
        const QString empty = fx.folder("leer/");
        const QString chosen = fx.folder("daten/");
        fx.write("daten/eigentum.mdb");
        fx.write("prog/inst.ini", ("[Daten]\nPath=" + empty + "\n").toUtf8());
        DialogQueue queue;
        queue.then([&](QDialog* d) {
            d->findChild<QLabel*>("id1093")->setText(chosen);
            accept(d);
        });
        queue.then(accept);
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QCOMPARE(queue.seen(), QStringList({"CDaten_Verzeichnis", "CAnmeldung"}));
        QCOMPARE(DataFolder, chosen);
        QCOMPARE(fx.ini(fx.prog + "inst.ini", "Daten", "Path"), chosen);
    }

    void dataFolderCancelledAfterAPathUsesTheTemplateFolder() {
        ShellFixture fx;
        fx.write("prog/inst.ini", ("[Daten]\nPath=" + fx.folder("leer/") + "\n").toUtf8());
        DialogQueue queue;
        queue.then(cancel);
        queue.then(accept);
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QCOMPARE(queue.seen(), QStringList({"CDaten_Verzeichnis", "CAnmeldung"}));
        QCOMPARE(DataFolder, fx.prog + "DATA/");
    }

    void computerNameMissingGivesMessage557AndDefault() {
        ShellFixture fx;
        fx.installed();
        sys::setComputerNameOverride(QString());
        UiScript script;
        DialogQueue queue;
        queue.then(accept);
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QCOMPARE(script.messages(), QStringList{resources::LoadString(557)});
        QCOMPARE(script.requests().first().caption, QString("Hinweis"));
        QCOMPARE(ComputerFolder, QString("Default/"));
        QVERIFY(QFileInfo(fx.prog + "DATA/Default").isDir());
    }

    void missingKeyFileIsReportedAndStartUpGoesOn() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        QFile::remove(fx.prog + "Korvalisto.key");
        UiScript script;
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        // Nor are there the older installation's values that would give the data folder its key file; the
        // year book is then neither made nor opened with a key that is not its own, and says so.
        const QStringList messages = script.messages();
        QCOMPARE(messages.mid(0, 2),
                 QStringList({resources::LoadString(2092).arg(fx.prog + "Korvalisto.key"),
                              resources::LoadString(2094).arg(fx.prog + "DATA/Korvalisto_Daten.key") + "\n\n" +
                                  resources::LoadString(2100)}));
        for (const QString& message : messages.mid(2))
            QCOMPARE(message, resources::LoadString(63902).arg(fx.prog + "DATA/Korvalisto 2006.MDB"));
        QVERIFY(!QFileInfo::exists(fx.prog + "DATA/Korvalisto 2006.MDB"));
        QVERIFY(app.mainFrame());
    }

    // A data folder of an older installation moved onto this one: the message says where its key is, and the
    // dealer picks that installation's program key file; the folder keeps the key from then on.
    void aMovedOlderDataFolderTakesTheKeyFileTheDealerPicks() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        const QString catalogue = store::Password(store::PasswordRole::Catalogue);
        const QString yearBook = store::Password(store::PasswordRole::YearBook);
        const QString oldKey = fx.folder("alt/") + "Korvalisto.key";
        QVERIFY(QFile::rename(fx.prog + "Korvalisto.key", oldKey));
        const QString newKey = fx.write("prog/Korvalisto.key", "[Kennwoerter]\nKatalog=" + catalogue.toUtf8() + "\n");
        QVERIFY(QFile::setPermissions(newKey, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString dataKey = fx.prog + "DATA/Korvalisto_Daten.key";
        UiScript script;
        script.answer(ui::IDYES);
        script.answerPath(oldKey);
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QCOMPARE(script.messages(),
                 QStringList{resources::LoadString(2094).arg(dataKey) + "\n\n" + resources::LoadString(2100)});
        QVERIFY(resources::LoadString(2094).contains("Korvalisto.key im Programmordner"));
        QVERIFY(app.mainFrame());
        store::SetPassword(store::PasswordRole::YearBook, QString());
        QVERIFY(store::LoadKeyFile(dataKey, store::DataFolderRoles()));
        QCOMPARE(store::Password(store::PasswordRole::YearBook), yearBook);
        QVERIFY(QFileInfo::exists(fx.prog + "DATA/Korvalisto 2006.MDB"));
    }

    // A start while another program restores a backup into the data folder: the restore is paused before its
    // swap, and again between its two renames, while the data folder is missing. The start is told, ends
    // at once and touches nothing; the restore then ends whole, and the next start works.
    void aStartWhileARestoreRunsIsToldAndTouchesNothing() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        fx.write("prog/DATA/Waffenart.ini", "vorher");
        fx.write("stick/15_12_2026_10_00_00/Data/Waffenart.ini", "aus der Sicherung");
        const QString data = fx.prog + "DATA/";
        int paused[2];
        int resume[2];
        QVERIFY(::pipe(paused) == 0 && ::pipe(resume) == 0);
        const pid_t restore = ::fork();
        QVERIFY(restore >= 0);
        if (restore == 0) {
            transfer::SetRestoreSwapHook([&](transfer::SwapMoment moment) {
                const char p = moment == transfer::SwapMoment::BeforeSwap ? 'b' : 'r';
                (void)!::write(paused[1], &p, 1);
                char go = 0;
                (void)!::read(resume[0], &go, 1);
            });
            const auto outcome =
                transfer::RestoreDataFolder(fx.temp.path() + "stick/15_12_2026_10_00_00/", data, "15_12_2026_10_00_05");
            ::_exit(outcome.status);
        }
        for (const char moment : {'b', 'r'}) {
            char p = 0;
            QCOMPARE(::read(paused[0], &p, 1), ssize_t(1));
            QCOMPARE(p, moment);
            const QStringList beside = QDir(fx.prog).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            {
                UiScript script;
                CKorvalistoApp app(fx.prog);
                QVERIFY(app.InitInstance());
                QVERIFY(!app.mainFrame());
                QCOMPARE(script.messages(), QStringList{resources::LoadString(2101).arg(data)});
            }
            QCOMPARE(QDir(fx.prog).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), beside);
            const QString old = moment == 'b' ? data : fx.prog + "Recover_15_12_2026_10_00_05/";
            QCOMPARE(contentOf(old + "Waffenart.ini"), QByteArray("vorher"));
            const char go = 'g';
            QCOMPARE(::write(resume[1], &go, 1), ssize_t(1));
        }
        int status = 0;
        QCOMPARE(::waitpid(restore, &status, 0), restore);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), int(transfer::RestoreOutcome::Restored));
        for (int fd : {paused[0], paused[1], resume[0], resume[1]})
            ::close(fd);
        QCOMPARE(contentOf(data + "Waffenart.ini"), QByteArray("aus der Sicherung"));
        UiScript script;
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QVERIFY(app.mainFrame());
        QCOMPARE(script.messages(), QStringList());
    }

    // Two programs on one data folder (a shop's two computers on its file server, or two on one computer)
    // both start and work, also where the dealer may not write the folder that holds the data folder (a
    // share's mount point). Each holds the folder's lock, so a restore of a third is refused while they run.
    // The case as the dealer needs root to start him as another user.
    void twoProgramsStartOnOneDataFolder_data() {
        QTest::addColumn<bool>("asDealer");
        QTest::newRow("parent writable") << false;
        QTest::newRow("parent not writable, as the dealer") << true;
    }
    void twoProgramsStartOnOneDataFolder() {
        QFETCH(bool, asDealer);
        if (asDealer && ::geteuid() != 0)
            QSKIP("another user needs root to be started");
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        const QString data = fx.prog + "DATA/";
        const uid_t dealer = asDealer ? LockingProcess::Nobody() : 0;
        if (asDealer) {
            QVERIFY(LockingProcess::GiveTree(fx.temp.path(), dealer));
            QVERIFY(::chown(QFile::encodeName(fx.prog).constData(), 0, 0) == 0);
            QVERIFY(::chmod(QFile::encodeName(fx.prog).constData(), 0755) == 0);
        }
        LockingProcess first(data, sys::FolderLock::Shared, dealer);
        QCOMPARE(first.status(), sys::FolderLock::Held);
        // The second program's start runs in a process of its own and keeps running.
        LockingProcess second(data, sys::FolderLock::Shared, dealer, [&fx] {
            static UiScript* script = new UiScript;
            static CKorvalistoApp* app = new CKorvalistoApp(fx.prog);
            return app->InitInstance() && app->mainFrame() && script->messages().isEmpty() ? 0 : 1;
        });
        second.startWork();
        QCOMPARE(second.workResult(), 0);
        first.end();
        // The second one still holds the folder: a restore does not begin.
        QCOMPARE(LockingProcess(data, sys::FolderLock::Exclusive, dealer).status(), sys::FolderLock::Busy);
        QCOMPARE(QDir(fx.prog).entryList({".*Sperre"}, QDir::AllEntries | QDir::Hidden), QStringList());
        second.end();
        QCOMPARE(LockingProcess(data, sys::FolderLock::Exclusive, dealer).status(), sys::FolderLock::Held);
    }

    // A lock file the dealer cannot lock (left by a program started as root, of mode 0600): the start names
    // it, says what to do, ends at once and touches nothing. Needs root to start the dealer as another user.
    void aLockFileTheDealerCannotLockIsNamedAndTheStartEnds() {
        if (::geteuid() != 0)
            QSKIP("another user needs root to be started");
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        const QString data = fx.prog + "DATA/";
        const QString lockFile = data + ".Korvalisto.Sperre";
        const uid_t dealer = LockingProcess::Nobody();
        QVERIFY(LockingProcess::GiveTree(fx.temp.path(), dealer));
        fx.write("prog/DATA/.Korvalisto.Sperre");
        QVERIFY(::chmod(QFile::encodeName(lockFile).constData(), 0600) == 0);
        const QString expected = transfer::LockFailureText(lockFile, EACCES) + "\n" + resources::LoadString(2103);
        QVERIFY(expected.contains(lockFile));
        const QStringList before = QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        LockingProcess start(data, sys::FolderLock::Shared, dealer, [&] {
            UiScript script;
            CKorvalistoApp app(fx.prog);
            const bool ended = app.InitInstance() && !app.mainFrame();
            return ended && script.messages() == QStringList{expected} ? 0 : 1;
        });
        QCOMPARE(start.status(), sys::FolderLock::Failed);
        start.startWork();
        QCOMPARE(start.workResult(), 0);
        start.end();
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QCOMPARE(QFileInfo(lockFile).ownerId(), 0u);
    }

    // A mark of a restore beside the data folder that the dealer cannot open for writing (a link in its place,
    // or a file he may only read): the start cannot tell whether a restore runs or stopped, and does not
    // guess. It names the file and what to do, ends at once and touches nothing.
    void aMarkThatCannotBeUsedIsNamedAndTheStartEnds_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link in its place") << true;
        QTest::newRow("read-only") << false;
    }
    void aMarkThatCannotBeUsedIsNamedAndTheStartEnds() {
        QFETCH(bool, link);
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        const QString data = fx.prog + "DATA/";
        const QString mark = fx.prog + ".DATA.Wiederherstellung";
        const QByteArray names = ".DATA.Wiederherstellung_15_12_2026_10_00_05\nRecover_15_12_2026_10_00_05\n";
        if (link) {
            QVERIFY(QFile::link(fx.write("anderswo", names), mark));
        } else {
            fx.write("prog/.DATA.Wiederherstellung", names);
            QVERIFY(::chmod(QFile::encodeName(mark).constData(), 0444) == 0);
        }
        const QString expected = resources::LoadString(2109).arg(mark, resources::LoadString(link ? 2107 : 2111)) +
                                 "\n" + resources::LoadString(2110).arg(data);
        QVERIFY(expected.contains(mark) && expected.contains(data));
        // Open to others, as an older setup made it: a start that ends does not change that either.
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0755) == 0);
        const QStringList before = pathsBelow(fx.temp.path());
        {
            NoFileOverride asTheDealer;
            UiScript script;
            CKorvalistoApp app(fx.prog);
            QVERIFY(app.InitInstance());
            QVERIFY(!app.mainFrame());
            QCOMPARE(script.messages(), QStringList{expected});
        }
        QCOMPARE(pathsBelow(fx.temp.path()), before);
        struct stat folder {};
        QVERIFY(::stat(QFile::encodeName(data).constData(), &folder) == 0);
        QCOMPARE(folder.st_mode & 07777, mode_t(0755));
        QCOMPARE(contentOf(mark), names);
        QCOMPARE(QFileInfo(mark).isSymLink(), link);
    }

    // A data folder the dealer may not write (chmod -R a-w) is named at the start, whether it holds a lock
    // file of an earlier run or not. Without one the folder cannot be locked, and the program ends; with one
    // it goes on, for reading and printing, since nothing can be saved.
    void aReadOnlyDataFolderIsToldAtTheStart_data() {
        QTest::addColumn<bool>("lockFileLeft");
        QTest::newRow("with a lock file of an earlier run") << true;
        QTest::newRow("without a lock file") << false;
    }
    void aReadOnlyDataFolderIsToldAtTheStart() {
        QFETCH(bool, lockFileLeft);
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n[Start]\nErsteSchritte=0\n");
        const QString data = fx.prog + "DATA/";
        const QString lockFile = data + ".Korvalisto.Sperre";
        {
            // The earlier run makes what a start makes: the year book, the key file, the settings folder.
            UiScript script;
            CKorvalistoApp app(fx.prog);
            QVERIFY(app.InitInstance() && app.mainFrame());
            QCOMPARE(script.messages(), QStringList());
        }
        if (lockFileLeft)
            fx.write("prog/DATA/.Korvalisto.Sperre");
        auto setWritable = [&](bool writable) {
            for (const QString& path : QStringList{data} + pathsBelow(data)) {
                const QFile::Permissions mode = QFile::permissions(path);
                const QFile::Permissions write =
                    QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
                QFile::setPermissions(path, writable ? mode | QFile::WriteOwner | QFile::WriteUser : mode & ~write);
            }
        };
        setWritable(false);
        const QString expected = lockFileLeft
                                     ? resources::LoadString(2112).arg(data)
                                     : transfer::LockFailureText(lockFile, EACCES) + "\n" + resources::LoadString(2103);
        QVERIFY(expected.contains(data));
        bool ran = false;
        bool started = false;
        QStringList messages;
        {
            NoFileOverride asTheDealer;
            UiScript script;
            CKorvalistoApp app(fx.prog);
            ran = app.InitInstance();
            started = app.mainFrame() != nullptr;
            messages = script.messages();
        }
        setWritable(true);
        QVERIFY(ran);
        QCOMPARE(messages, QStringList{expected});
        QCOMPARE(started, lockFileLeft);
        QCOMPARE(QFileInfo::exists(lockFile), lockFileLeft);
    }

    // Whatever the umask, the settings folder start-up makes and the settings file in it are the owner's.
    void settingsFolderAndFileMadeAtStartAreTheOwnersAlone() {
        const ScopedUmask umask(022);
        ShellFixture fx;
        fx.write("prog/DATA/eigentum.mdb");
        fx.write("prog/inst.ini", ("[Daten]\nPath=" + fx.prog + "DATA/\n").toUtf8());
        UiScript script;
        CKorvalistoApp app(fx.prog);
        QVERIFY(startAcceptingForGood(app));
        QCOMPARE(SettingsFilePath(), fx.prog + "DATA/" + ComputerFolder + "Korvalisto_Mervale_Vela.ini");
        QCOMPARE(fx.ini(SettingsFilePath(), "Anfang", "Show"), QString("1"));
        QCOMPARE(notOwnerOnly(fx.prog + "DATA/" + ComputerFolder.chopped(1), fx.prog), QStringList());
    }

    void anOlderInstallationGivesItsDataFolderTheKeyFileAtTheFirstStart() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        const QString yearBook = store::Password(store::PasswordRole::YearBook);
        const QString dataKey = fx.prog + "DATA/Korvalisto_Daten.key";
        QVERIFY(!QFileInfo::exists(dataKey));
        UiScript script;
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QCOMPARE(script.messages(), QStringList());
        // The program folder's values of the data folder's files now travel with the data folder.
        QVERIFY(QFileInfo::exists(dataKey));
        QCOMPARE(QFile::permissions(dataKey) & 0x0ff, QFileDevice::Permissions());
        store::SetPassword(store::PasswordRole::YearBook, QString());
        QVERIFY(store::LoadKeyFile(dataKey, store::DataFolderRoles()));
        QCOMPARE(store::Password(store::PasswordRole::YearBook), yearBook);
    }

    void computerFolderNotCreatableGivesMessage559() {
        ShellFixture fx;
        fx.write("prog/DATA/eigentum.mdb");
        fx.write("prog/DATA/PC1", "eine Datei, kein Ordner");
        fx.write("prog/inst.ini", ("[Daten]\nPath=" + fx.prog + "DATA/\n").toUtf8());
        UiScript script;
        CKorvalistoApp app(fx.prog);
        QVERIFY(startAcceptingForGood(app));
        QCOMPARE(script.messages(), QStringList{resources::LoadString(559)});
        QCOMPARE(ComputerFolder, QString());
        // The settings then lie in the data folder itself.
        QCOMPARE(SettingsFilePath(), fx.prog + "DATA/Korvalisto_Mervale_Vela.ini");
        QCOMPARE(fx.ini(fx.prog + "DATA/Korvalisto_Mervale_Vela.ini", "Anfang", "Show"), QString("1"));
    }

    void agreementAcceptedForGoodIsSkipped() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=2\n");
        DialogQueue queue;
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QVERIFY(queue.seen().isEmpty());
        QVERIFY(app.mainFrame());
    }

    void leftoversOfATextImportGoAtTheStart() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=2\n");
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QDir::cleanPath(fx.temp.path()).toLocal8Bit());
        const QString inData = fx.prog + QStringLiteral("DATA/0#tmpdb.db");
        // A process id above any the system gives: the run that made it is over.
        const QString dead =
            fx.temp.write(QStringLiteral("Korvalisto_Mervale_Vela-Import-2147483647-abcdef/0#tmpdb.db"), "x");
        fx.temp.write(QStringLiteral("prog/DATA/0#tmpdb.db"), "x");
        DialogQueue queue;
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QVERIFY(!QFile::exists(inData));
        QVERIFY(!QFileInfo::exists(QFileInfo(dead).absolutePath()));
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }

    void agreementRefusedEndsWithoutMainWindow() {
        ShellFixture fx;
        fx.installed();
        DialogQueue queue;
        queue.then(cancel);
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        QCOMPARE(queue.seen(), QStringList{"CAnmeldung"});
        QVERIFY(!app.mainFrame());
        QCOMPARE(fx.shown, QStringList{fx.prog + "n1.hlp|"});
        QVERIFY(!QFile::exists(settingsOf(fx)));
    }

    void windowIsPlacedFromTheSettings_data() {
        QTest::addColumn<QString>("start");  // lines of section [Start]
        QTest::addColumn<QRect>("expected"); // width or height -1: the screen's
        QTest::newRow("stored") << "XPos=100\nYPos=50\nW=800\nH=600" << QRect(100, 50, 800, 600);
        QTest::newRow("W of 5, H of 10") << "XPos=3\nYPos=4\nW=5\nH=10" << QRect(3, 4, -1, -1);
        QTest::newRow("missing") << "" << QRect(0, 0, -1, -1);
        QTest::newRow("W only") << "W=640" << QRect(0, 0, 640, -1);
    }

    void windowIsPlacedFromTheSettings() {
        QFETCH(QString, start);
        QFETCH(QRect, expected);
        ShellFixture fx;
        fx.installed(("[Anfang]\nShow=1\n[Start]\n" + start).toUtf8());
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        // Without a stored size the frame takes the screen, but its title bar and status bar stay inside.
        const bool firstStart = expected.width() < 0 || expected.height() < 0;
        const int w = expected.width() < 0 ? screen->geometry().width() : expected.width();
        const int h = expected.height() < 0 ? available.height() : expected.height();
        QCOMPARE(app.mainFrame()->pos(), expected.topLeft());
        if (firstStart) {
            const QRect frame = app.mainFrame()->frameGeometry();
            QVERIFY(available.contains(frame));
            const QRect fitted = QRect(expected.topLeft(), QSize(w, h)).intersected(available);
            if (expected.width() < 0)
                QCOMPARE(frame.width(), fitted.width());
            QCOMPARE(frame.height(), fitted.height());
        } else {
            QCOMPARE(app.mainFrame()->size(), QSize(w, h));
        }
    }

    // A stored rectangle that no longer fits (stored on a larger screen or at a smaller scale) is fitted at
    // every start, not only the first: the window with its frame lies inside the screen, moved back before it
    // is made smaller, and a size that fits is kept.
    void storedRectangleIsFittedIntoTheScreen_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QSize>("size"); // of the window's inside; empty: as large as the screen lets it be
        QTest::newRow("larger than the screen") << "XPos=181\nYPos=100\nW=1500\nH=974" << QSize();
        QTest::newRow("wider than the screen") << "XPos=0\nYPos=0\nW=1600\nH=600" << QSize();
        QTest::newRow("beyond the right bottom corner") << "XPos=1100\nYPos=700\nW=640\nH=480" << QSize(640, 480);
        QTest::newRow("above and left of the screen") << "XPos=-300\nYPos=-200\nW=640\nH=480" << QSize(640, 480);
    }

    void storedRectangleIsFittedIntoTheScreen() {
        QFETCH(QString, start);
        QFETCH(QSize, size);
        ShellFixture fx;
        fx.installed(("[Anfang]\nShow=1\n[Start]\n" + start).toUtf8());
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.size(), QSize(1280, 800));
        CMainFrame* frame = app.mainFrame();
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(frame->frameGeometry()),
                                  qPrintable(QString("%1,%2 %3x%4")
                                                 .arg(frame->frameGeometry().x())
                                                 .arg(frame->frameGeometry().y())
                                                 .arg(frame->frameGeometry().width())
                                                 .arg(frame->frameGeometry().height())),
                                  120000);
        const QSize decoration = frame->frameGeometry().size() - frame->geometry().size();
        if (size.isEmpty()) {
            // Too large in a direction: as large as the screen there.
            const QSize stored(start.section("W=", 1).section('\n', 0, 0).toInt(),
                               start.section("H=", 1).section('\n', 0, 0).toInt());
            const QSize room = available.size() - decoration;
            QCOMPARE(frame->size(), stored.boundedTo(room));
        } else {
            QCOMPARE(frame->size(), size);
        }
    }

    void exitStoresTheRectangleCloseBoxDoesNot() {
        ShellFixture fx;
        const QString settings = fx.installed("[Anfang]\nShow=1\n[Start]\nXPos=1\nYPos=2\nW=300\nH=200\n");
        {
            CKorvalistoApp app(fx.prog);
            QVERIFY(app.InitInstance());
            app.mainFrame()->move(100, 50);
            app.mainFrame()->resize(800, 600);
            app.mainFrame()->close();
            QCOMPARE(fx.ini(settings, "Start", "XPos"), QString("1"));
            QCOMPARE(fx.ini(settings, "Start", "W"), QString("300"));
        }
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        app.mainFrame()->move(100, 50);
        app.mainFrame()->resize(800, 600);
        app.mainFrame()->commandActions(cmd::ID_APP_EXIT).first()->trigger();
        QVERIFY(!app.mainFrame()->isVisible());
        QCOMPARE(fx.ini(settings, "Start", "XPos"), QString("100"));
        QCOMPARE(fx.ini(settings, "Start", "YPos"), QString("50"));
        QCOMPARE(fx.ini(settings, "Start", "W"), QString("800"));
        QCOMPARE(fx.ini(settings, "Start", "H"), QString("600"));
    }

    // "Beenden" never stores a size larger than the screen (frame included), so that the next start does not
    // open too large again.
    void exitStoresNoSizeLargerThanTheScreen() {
        ShellFixture fx;
        const QString settings = fx.installed("[Anfang]\nShow=1\n[Start]\nXPos=0\nYPos=0\nW=640\nH=480\n");
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.size(), QSize(1280, 800));
        app.mainFrame()->resize(2000, 1500);
        const QRect frame = app.mainFrame()->frameGeometry();
        const QRect inside = app.mainFrame()->geometry();
        const QSize decoration = frame.size() - inside.size();
        app.mainFrame()->commandActions(cmd::ID_APP_EXIT).first()->trigger();
        QCOMPARE(fx.ini(settings, "Start", "W").toInt(), available.width() - decoration.width());
        QCOMPARE(fx.ini(settings, "Start", "H").toInt(), available.height() - decoration.height());
    }

    void firstStepsSettingAndToggle_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shownAtStart");
        QTest::addColumn<QString>("afterToggle");
        QTest::newRow("0") << "0" << false << "1";
        QTest::newRow("1") << "1" << true << "0";
        QTest::newRow("2") << "2" << false << "0";
    }

    void firstStepsSettingAndToggle() {
        QFETCH(QString, value);
        QFETCH(bool, shownAtStart);
        QFETCH(QString, afterToggle);
        ShellFixture fx;
        fx.write("prog/e1.chm", "chm");
        const QString settings = fx.installed(("[Anfang]\nShow=1\n[Start]\nErsteSchritte=" + value + "\n").toUtf8());
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        const QString page = fx.prog + "e1.chm|Erste_Schritte.htm";
        QCOMPARE(fx.shown, shownAtStart ? QStringList{page} : QStringList{});
        QCOMPARE(app.mainFrame()->isMenuItemChecked(cmd::ID_ERSTE_SCHRITTE), shownAtStart);
        fx.shown.clear();
        app.mainFrame()->commandActions(cmd::ID_ERSTE_SCHRITTE).first()->trigger();
        QCOMPARE(fx.ini(settings, "Start", "ErsteSchritte"), afterToggle);
        QCOMPARE(app.mainFrame()->isMenuItemChecked(cmd::ID_ERSTE_SCHRITTE), afterToggle == "1");
        QCOMPARE(ShowFirstSteps, afterToggle.toInt());
        QCOMPARE(fx.shown, afterToggle == "1" ? QStringList{page} : QStringList{});
    }

    void mainMenuIsCompleteAndOnlyWorkingCommandsAreEnabled() {
        ShellFixture fx;
        fx.installed("[Anfang]\nShow=1\n");
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        const QStringList expected = {
            "&Datei>",
            "Einstellung &Eigentümer|32775",
            "Einstellung>",
            "Einstellung Daten-Verzeichnis|670",
            "&Datensicherung|666",
            "<",
            "Datentransfe&r>",
            "&Datensicherung|666",
            "Daten&export|667",
            "<",
            "&Drucken>",
            "Korvalisto &ohne Jahresabschluss drucken|668",
            "Korvalisto &mit Jahresabschluss drucken|32794",
            "-",
            "Ausdruck Mitteilung an die Beh&örde nach dem Kauf|32797",
            "Ausdruck Mitteilung an die Behörde nach dem &Verkauf|32798",
            "-",
            "&Ausdruck für den Verkäufer|32800",
            "Aus&druck für den Käufer|32802",
            "-",
            "aktuelle &Waffen drucken|672",
            "&Zeitraum Waffen drucken|673",
            "<",
            "-",
            "Waffe &eintragen|32771",
            "Waffe &austragen|1032",
            "&Sammelaustragung|669",
            "-",
            "&Beenden|57665",
            "<",
            "&Bearbeiten>",
            "&Suchen|32772",
            "<",
            "&Ansicht>",
            "&Symbolleiste|59392",
            "Status&leiste|59393",
            "-",
            "Tabelle an&zeigen|32781",
            "Tabelle au&sblenden|32782",
            "&Tabelle alle anzeigen|32786",
            "-",
            "Erste Schritte anzeigen|32795",
            "<",
            "&Journal>",
            "Übertrag/Ausdruck &Jahresende|32794",
            "<",
            "&Hilfe>",
            "Inhalt|32792",
            "Für &Erstbenutzer|32793",
            "&Info ...|57664",
            "<",
        };
        QCOMPARE(menuLines(app.mainFrame()->menuBar()->actions()), expected);
        const QList<int> working = {cmd::ID_APP_EXIT,
                                    cmd::ID_ERSTE_SCHRITTE,
                                    cmd::ID_APP_ABOUT,
                                    cmd::ID_HILFE_INHALT,
                                    cmd::ID_HILFE_ERSTBENUTZER,
                                    cmd::ID_VIEW_TOOLBAR,
                                    cmd::ID_VIEW_STATUS_BAR,
                                    cmd::ID_CONTEXT_HELP,
                                    cmd::ID_TABELLE_ANZEIGEN,
                                    cmd::ID_TABELLE_AUSBLENDEN,
                                    cmd::ID_ALLE_ANZEIGEN,
                                    cmd::ID_DATEN_VERZEICHNIS,
                                    cmd::ID_WAFFE_EINTRAGEN,
                                    cmd::ID_WAFFE_AUSTRAGEN,
                                    cmd::ID_MITTEILUNG_KAUF,
                                    cmd::ID_MITTEILUNG_VERKAUF,
                                    cmd::ID_AUSDRUCK_VERKAEUFER,
                                    cmd::ID_AUSDRUCK_KAEUFER,
                                    cmd::ID_SUCHEN,
                                    cmd::ID_SAMMELAUSTRAGUNG,
                                    cmd::ID_JOURNAL_OHNE_ABSCHLUSS,
                                    cmd::ID_JAHRESABSCHLUSS,
                                    cmd::ID_AKTUELLE_WAFFEN_DRUCKEN,
                                    cmd::ID_ZEITRAUM_DRUCKEN,
                                    cmd::ID_EINSTELLUNG_EIGENTUEMER,

                                    cmd::ID_DATENSICHERUNG,
                                    cmd::ID_DATENEXPORT};
        for (QAction* a : app.mainFrame()->findChildren<QAction*>()) {
            if (a->data().isValid())
                QCOMPARE(a->isEnabled(), working.contains(a->data().toInt()));
        }
    }

    void frameHelpRequestsMapIdsToPages() {
        QStringList pages;
        help::setChmOpener([&](const QString& page) { pages.append(page); });
        CMainFrame frame;
        frame.WinHelp(1071, 1);
        frame.WinHelp(0x20000 | 32775, 1); // only the low 16 bits name the id
        frame.WinHelp(57669, 1);
        frame.WinHelp(4711, 1);
        frame.WinHelp(32792, 3); // not a context request
        help::setChmOpener({});
        QCOMPARE(pages, QStringList({"Korvalisto_auswahl.htm", "Eigentümer.htm", "DirektHilfe.htm", "Korvalisto.htm"}));
    }

    void helpMenuOpensItsPages() {
        ShellFixture fx;
        fx.write("prog/Korvalisto.chm", "chm");
        fx.installed("[Anfang]\nShow=1\n[Start]\nErsteSchritte=0\n");
        CKorvalistoApp app(fx.prog);
        QVERIFY(app.InitInstance());
        app.mainFrame()->commandActions(cmd::ID_HILFE_INHALT).first()->trigger();
        app.mainFrame()->commandActions(cmd::ID_HILFE_ERSTBENUTZER).first()->trigger();
        QCOMPARE(fx.shown,
                 QStringList({fx.prog + "Korvalisto.chm|Inhalt.htm", fx.prog + "Korvalisto.chm|Erstbenutzer.htm"}));
        DialogQueue queue;
        queue.then(accept);
        app.mainFrame()->commandActions(cmd::ID_APP_ABOUT).first()->trigger();
        app.OnChmHilfeRemote(); // command 671 has no menu item
        QCOMPARE(queue.seen(), QStringList({"CAboutDlg", "CCHM_Hilfe_remote"}));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
