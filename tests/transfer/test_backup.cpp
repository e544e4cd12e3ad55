/*
 * Tests of the backup dialog CSicherung, driven as a user would: buttons and edits are found by
 * object names "id<number>", and UiScript answers the folder choosers and message boxes and
 * records every message and request. BackupFixture points the global ProgramFolder and DataFolder
 * at a temporary folder, fixes the clock, catches help pages and makes a year book whose one entry
 * carries a remark, so a restore shows up as the old remark coming back. A backup needs a queued
 * path answer, then button 1269 (choose), then 1184 (back up). A restore needs a path answer,
 * button 1270, the answer to its question, then 1185. Each test checks the messages by their
 * string-table numbers, the files on both sides, the progress bar and the wait cursor.
 */
#include "base/Clock.h"
#include "base/FileFaultHook.h"
#include "base/FolderCopy.h"
#include "base/Globals.h"
#include "platform/help/Help.h"
#include "resources/StringTable.h"
#include "store/CWaffenDaten.h"
#include "store/Passwords.h"
#include "tests/support/LockingProcess.h"
#include "tests/support/OwnerOnlyCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClock.h"
#include "tests/support/UiScript.h"
#include "tests/transfer/NoFileOverride.h"
#include "transfer/CSicherung.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A missing or unreadable file reads as "<fehlt>", so a comparison with expected content fails and
// shows why instead of matching an empty array.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// Every file below `folder`, relative, sorted, hidden ones included.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    // Only files are listed, so empty folders never appear; QDir::Hidden brings in the hidden
    // folder's file as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // Sorted, so that lists compare equal whatever order the iterator walks the tree in.
    files.sort();
    return files;
}

// A data folder "<temp>/daten/DATA/" with a year book of one entry, the dealer's file, a settings folder,
// a file of two characters and a hidden folder; the clock at 15.12.2026 10:00 UTC.
struct BackupFixture {
    // Declared first, so its path is ready for the constructor body and it is destroyed last,
    // after the hooks are reset.
    TempFolder temp;
    UiScript script;
    QStringList helpPages;
    QString book;

    BackupFixture() {
        // A fixed clock makes CSicherung::TimeStamp the same for the test and the dialog, so
        // expected folder names can be built beforehand.
        testclock::Fix();
        ProgramFolder = temp.path() + "prog/";
        DataFolder = temp.path() + "daten/DATA/";
        QDir().mkpath(DataFolder);
        // The year book's password is set before the book is created and later read.
        store::SetPassword(store::PasswordRole::YearBook, store::RandomPassword());
        // Help pages are recorded, not opened, so toolbarHelpAndClose can check which page was
        // asked for.
        help::setChmOpener([this](const QString& page) { helpPages << page; });
        book = DataFolder + "Korvalisto 2026.MDB";
        CWaffenDaten::CreateYearDatabase(book);
        setRemark("vor der Sicherung");
        temp.write("daten/DATA/eigentum.mdb", "eigene Daten");
        temp.write("daten/DATA/PC1/Korvalisto_Mervale_Vela.ini", "[Start]\nW=800\n");
        // The file named "ab" is not in kBackedUp, yet the restore must leave it in place.
        temp.write("daten/DATA/ab", "zu kurz");
        // The hidden folder is left out of the backup as well, but it must show up in the safety
        // copy.
        temp.write("daten/DATA/.versteckt/x.ini", "versteckt");
    }
    ~BackupFixture() {
        // Hooks are global, so they are cleared here; otherwise the next test would inherit them.
        // The clock is fixed again because later() may have moved it.
        help::setChmOpener({});
        fileio::setWriteHook({});
        testclock::Fix();
    }

    void setRemark(const QString& text) const {
        CWaffenDaten entry;
        entry.setValue(CWaffenDaten::WaffeBemerkung, text);
        // An empty book gets a new entry (-1); afterwards entry 0 is overwritten. The constructor
        // sees Count 0 and appends; a test's "nach der Sicherung" sees Count 1 and rewrites entry
        // 0.
        QCOMPARE(entry.Write(book, CWaffenDaten::Count(book) == 0 ? -1 : 0, 1, 0, 0, 0, 0), 1);
    }
    QString remark() const {
        CWaffenDaten entry;
        return entry.Read(book, 0) ? entry.value(CWaffenDaten::WaffeBemerkung) : QString("<fehlt>");
    }
    // Moves the fixed clock forward, so a restore after a backup gets another time stamp, and
    // therefore a safety copy whose name differs from the backup's.
    static void later(int seconds) { Clock::setNow(Clock::Now().addSecs(seconds)); }

    // Chooses `folder` as the backup target and backs up; the backup's folder.
    QString backUp(CSicherung& dialog, const QString& folder) {
        // The folder must exist before the scripted chooser returns it.
        QDir().mkpath(folder);
        script.answerPath(folder);
        click(dialog, 1269);
        // Read after the choice: the edit then holds the chosen folder with the time-stamp folder
        // the backup will use, as the first test shows.
        const QString target = edit(dialog, 1273)->text();
        click(dialog, 1184);
        return target + "/";
    }
    // The answer goes to the question that the restore asks after 1185, so it is queued after the
    // folder choice and before the click.
    void restore(CSicherung& dialog, const QString& backup, int answer = ui::IDYES) {
        script.answerPath(backup);
        click(dialog, 1270);
        script.answer(answer);
        click(dialog, 1185);
    }
    static void click(CSicherung& dialog, int id) {
        dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(id))->click();
    }
    static QLineEdit* edit(CSicherung& dialog, int id) {
        return dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
    }
    // 4 after a backup, 5 after a restore, 0 when the dialog refused or failed.
    static int bar(CSicherung& dialog) { return dialog.findChild<QProgressBar*>("id1088")->value(); }
};

// Sorted, relative names. "ab" and the hidden folder are not among them, so the backup leaves them
// out.
const QStringList kBackedUp = {"Korvalisto 2026.MDB", "PC1/Korvalisto_Mervale_Vela.ini", "eigentum.mdb"};

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void backupThenRestoreBringsBackTheEntryAndKeepsNewerBooks() {
        BackupFixture fx;
        CSicherung dialog;
        // Taken before the backup; with the clock fixed it equals the name of the folder the
        // backup creates.
        const QString stamp = CSicherung::TimeStamp();
        const QString backup = fx.backUp(dialog, fx.temp.path() + "stick");
        QCOMPARE(backup, fx.temp.path() + "stick/" + stamp + "/");
        QCOMPARE(fx.script.messages(), QStringList{resources::LoadString(166)});
        QCOMPARE(fx.script.requests().last().caption, resources::LoadString(3017));
        QCOMPARE(filesBelow(backup + "Data"), kBackedUp);
        QCOMPARE(BackupFixture::bar(dialog), 4);
        QVERIFY(!QApplication::overrideCursor());

        // Changes made after the backup: a newer remark and a year book the backup lacks, so the
        // test can tell what the restore replaces and what it keeps.
        fx.setRemark("nach der Sicherung");
        CWaffenDaten::CreateYearDatabase(DataFolder + "Korvalisto 2027.MDB");
        BackupFixture::later(60);
        // Built after the clock moved 60 seconds, because the restore names its safety copy with
        // the time stamp of the moment it runs.
        const QString safety = fx.temp.path() + "daten/Recover_" + CSicherung::TimeStamp() + "/";
        fx.script.clear();
        // Given without the trailing slash; the restore edit still shows the folder with one.
        fx.restore(dialog, backup.chopped(1));
        QCOMPARE(BackupFixture::edit(dialog, 1274)->text(), backup);
        // The closing message names the safety copy.
        QCOMPARE(fx.script.messages(),
                 QStringList({resources::LoadString(169),
                              resources::LoadString(167) + "\n\n" + resources::LoadString(5333).arg(safety)}));
        // The second request is the yes/no question that the restore asks before it changes
        // anything.
        QCOMPARE(fx.script.requests().at(1).type, unsigned(ui::MB_YESNO | ui::MB_ICONQUESTION));
        QCOMPARE(fx.remark(), QString("vor der Sicherung"));
        // The restore deletes nothing: a book that the backup does not hold stays.
        QVERIFY(QFile::exists(DataFolder + "Korvalisto 2027.MDB"));
        QCOMPARE(contentOf(DataFolder + "ab"), QByteArray("zu kurz"));
        // The safety copy lies beside the data folder: the whole folder as it was before the restore.
        QCOMPARE(filesBelow(safety), QStringList({".versteckt/x.ini", "Korvalisto 2026.MDB", "Korvalisto 2027.MDB",
                                                  "PC1/Korvalisto_Mervale_Vela.ini", "ab", "eigentum.mdb"}));
        // Beside the data folder there is only the data folder itself and its safety copy, and
        // nothing is left half built.
        QCOMPARE(QDir(fx.temp.path() + "daten").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"DATA", "Recover_" + CSicherung::TimeStamp()}));
        QCOMPARE(QDir(DataFolder).entryList({"Recover_*"}), QStringList());
        QCOMPARE(BackupFixture::bar(dialog), 5);
    }

    // Whatever the umask, the backup and what the restore brings back are the owner's alone, though the
    // data folder's own files are readable by all. (The safety copy is the data folder as it was, renamed.)
    void backupAndRestoreCopiesAreTheOwnersAlone() {
        // With umask 022 new files would be readable by all, so the checks below show that the
        // backup and restore set the modes themselves.
        const ScopedUmask umask(022);
        BackupFixture fx;
        QCOMPARE(permissionsOf(DataFolder + "eigentum.mdb"), 0644);
        CSicherung dialog;
        const QString stick = fx.temp.path() + "stick/";
        const QString backup = fx.backUp(dialog, stick);
        QCOMPARE(notOwnerOnly(backup, stick), QStringList());
        // Removed, so that the restore must bring it back from the backup and its new mode can be
        // checked.
        QFile::remove(DataFolder + "eigentum.mdb");
        BackupFixture::later(60);
        fx.restore(dialog, backup.chopped(1));
        QCOMPARE(contentOf(DataFolder + "eigentum.mdb"), QByteArray("eigene Daten"));
        QCOMPARE(permissionsOf(DataFolder + "eigentum.mdb"), 0600);
        QCOMPARE(permissionsOf(DataFolder + "PC1/Korvalisto_Mervale_Vela.ini"), 0600);
        QCOMPARE(notOwnerOnly(DataFolder.chopped(1), fx.temp.path()), QStringList());
    }

    void nothingChosenAsksForAFolderAndNoDoesNothing() {
        BackupFixture fx;
        CSicherung dialog;
        // No path is queued for 1269 and 1270, so both choosers are cancelled; only 1184 and 1185
        // then report 3016, once each.
        BackupFixture::click(dialog, 1269); // cancelled: the edits stay empty
        BackupFixture::click(dialog, 1270);
        BackupFixture::click(dialog, 1184);
        BackupFixture::click(dialog, 1185);
        QCOMPARE(fx.script.messages(), QStringList(2, resources::LoadString(3016)));
        // A folder typed straight into the restore edit, then a No: message 169 is the question,
        // and no safety copy appears.
        BackupFixture::edit(dialog, 1274)->setText(fx.temp.path());
        fx.script.clear();
        fx.script.answer(ui::IDNO);
        BackupFixture::click(dialog, 1185);
        QCOMPARE(fx.script.messages(), QStringList{resources::LoadString(169)});
        QCOMPARE(QDir(fx.temp.path() + "daten").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"DATA"});
    }

    void theSameTargetTwiceIsRefused() {
        BackupFixture fx;
        CSicherung dialog;
        fx.backUp(dialog, fx.temp.path() + "stick");
        // A second backup without a new choice would go to the same time-stamp folder; it is
        // refused with 888, and the bar goes back to 0.
        BackupFixture::click(dialog, 1184);
        QCOMPARE(fx.script.messages(), QStringList({resources::LoadString(166), resources::LoadString(888)}));
        QCOMPARE(BackupFixture::bar(dialog), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A copy inside the data folder protects nothing: it is refused before anything is written.
    void aTargetInsideTheDataFolderIsRefused() {
        BackupFixture fx;
        CSicherung dialog;
        const QStringList before = filesBelow(DataFolder);
        // Both the data folder itself and a folder below it must be refused.
        for (const QString& folder : {DataFolder, DataFolder + "Sicherungen"}) {
            fx.script.clear();
            const QString backup = fx.backUp(dialog, folder);
            QCOMPARE(fx.script.messages(), QStringList{resources::LoadString(5318).arg(backup.chopped(1), DataFolder)});
            QVERIFY(!QFileInfo::exists(backup));
            QCOMPARE(filesBelow(DataFolder), before);
            QCOMPARE(BackupFixture::bar(dialog), 0);
            QVERIFY(!QApplication::overrideCursor());
        }
    }

    // The restore needs the folder that holds the data folder: the safety copy goes there. When it cannot be
    // written, the message says where the copy could not go, and nothing is changed.
    void aDataFolderWhoseParentCannotBeWrittenIsNotRestored() {
        BackupFixture fx;
        CSicherung dialog;
        const QString backup = fx.backUp(dialog, fx.temp.path() + "stick");
        fx.setRemark("nach der Sicherung");
        const QString parent = fx.temp.path() + "daten/";
        // The parent can be read and entered but not written, so the safety copy cannot be made
        // there.
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner);
        fx.script.clear();
        {
            // Without it, a test run as root would write to the folder anyway.
            NoFileOverride asTheDealer;
            fx.restore(dialog, backup);
        }
        // Write access is given back before the checks: a failing QCOMPARE returns at once, and
        // the temporary folder could then not be removed.
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(fx.script.messages().last(),
                 resources::LoadString(168) + "\n\n" +
                     resources::LoadString(5305).arg(parent + "Recover_" + CSicherung::TimeStamp(), parent));
        QCOMPARE(fx.remark(), QString("nach der Sicherung"));
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"DATA"});
        QCOMPARE(BackupFixture::bar(dialog), 0);
    }

    // While another program works with the data folder (another computer of the shop), the restore is
    // refused with a message that says so, and nothing changes; the backup, made while this program holds
    // the folder's lock, leaves the lock file out. Once the other program has ended, the restore runs.
    void aRestoreWaitsForTheOtherProgramOnTheDataFolder() {
        BackupFixture fx;
        // This program's own lock on the data folder does not block the restore; the one held by
        // the other process does, as the second restore shows.
        const sys::FolderLock program = sys::FolderLock::Take(DataFolder);
        QCOMPARE(program.status(), sys::FolderLock::Held);
        CSicherung dialog;
        const QString backup = fx.backUp(dialog, fx.temp.path() + "stick");
        QCOMPARE(filesBelow(backup + "Data"), kBackedUp);
        QVERIFY(!QFile::exists(backup + "Data/" + sys::FolderLock::LockFileName()));
        fx.setRemark("nach der Sicherung");
        // A second process holding a shared lock stands for another program on the same folder.
        auto other = std::make_unique<LockingProcess>(DataFolder, sys::FolderLock::Shared);
        QCOMPARE(other->status(), sys::FolderLock::Held);
        fx.script.clear();
        fx.restore(dialog, backup);
        QCOMPARE(fx.script.messages().last(),
                 resources::LoadString(168) + "\n\n" + resources::LoadString(5331).arg(DataFolder.chopped(1)));
        QCOMPARE(fx.remark(), QString("nach der Sicherung"));
        QCOMPARE(QDir(fx.temp.path() + "daten").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"DATA"});
        QCOMPARE(BackupFixture::bar(dialog), 0);
        // Ending the other process lets its lock go; the same restore then runs, with the question
        // and the closing message.
        other.reset();
        fx.script.clear();
        fx.restore(dialog, backup);
        QCOMPARE(fx.script.messages().size(), 2);
        QVERIFY(fx.script.messages().last().startsWith(resources::LoadString(167)));
        QCOMPARE(fx.remark(), QString("vor der Sicherung"));
    }

    void aRestoreSourceWithoutDataFails() {
        BackupFixture fx;
        CSicherung dialog;
        // The chosen folder has no "Data" below it, so message 5304 names it and nothing is
        // touched.
        const QString elsewhere = fx.temp.path() + "leer/";
        QDir().mkpath(elsewhere);
        fx.restore(dialog, elsewhere);
        QCOMPARE(fx.script.messages().last(),
                 resources::LoadString(168) + "\n\n" + resources::LoadString(5304).arg(elsewhere));
        QCOMPARE(fx.remark(), QString("vor der Sicherung"));
        QCOMPARE(QDir(fx.temp.path() + "daten").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"DATA"});
        QCOMPARE(BackupFixture::bar(dialog), 0);
    }

    // Only regular files come from the chosen backup: a link to an outside file (also one named like the
    // dealer's database), a link to an outside folder and a link that points nowhere are skipped, and the
    // closing message names them.
    void linksInTheBackupAreSkippedAndNamed() {
        BackupFixture fx;
        CSicherung dialog;
        const QString backup = fx.backUp(dialog, fx.temp.path() + "stick");
        const QString data = backup + "Data/";
        const QString outside = fx.temp.write("fremd/buch.MDB", "fremde Datenbank");
        fx.temp.write("fremd/ordner/Waffenart.ini", "fremd");
        QVERIFY(QFile::remove(data + "eigentum.mdb"));
        // The data folder's own eigentum.mdb must survive, because the link that stands in its
        // place in the backup is skipped.
        QVERIFY(QFile::link(outside, data + "eigentum.mdb"));
        QVERIFY(QFile::link(outside, data + "Korvalisto 2025.MDB"));
        QVERIFY(QFile::link(fx.temp.path() + "fremd/ordner", data + "Ordner"));
        QVERIFY(QFile::link(fx.temp.path() + "nirgends", data + "kaputt.ini"));
        fx.setRemark("nach der Sicherung");
        BackupFixture::later(1);
        const QString safety = fx.temp.path() + "daten/Recover_" + CSicherung::TimeStamp() + "/";
        fx.script.clear();
        fx.restore(dialog, backup);
        // Sorted, as the message lists them.
        const QStringList skipped = {data + "Korvalisto 2025.MDB", data + "Ordner", data + "eigentum.mdb",
                                     data + "kaputt.ini"};
        QCOMPARE(fx.script.messages().last(), resources::LoadString(167) + "\n\n" +
                                                  resources::LoadString(5333).arg(safety) + "\n\n" +
                                                  resources::LoadString(5311).arg(skipped.join('\n')));
        QCOMPARE(fx.remark(), QString("vor der Sicherung"));
        QCOMPARE(contentOf(DataFolder + "eigentum.mdb"), QByteArray("eigene Daten"));
        // Checked both ways: exists() follows links, so a dangling link would pass that check
        // alone.
        for (const char* name : {"Korvalisto 2025.MDB", "Ordner", "kaputt.ini"})
            QVERIFY2(!QFileInfo::exists(DataFolder + name) && !QFileInfo(DataFolder + name).isSymLink(), name);
    }

    // A "Data" that is itself a link to another place is no backup of the chosen folder.
    void aBackupWhoseDataIsALinkIsRefused() {
        BackupFixture fx;
        CSicherung dialog;
        const QString chosen = fx.temp.path() + "stick/";
        QDir().mkpath(chosen);
        fx.temp.write("fremd/eigentum.mdb", "fremde Daten");
        // "Data" in the chosen folder leads to another folder; the restore refuses it with 5312.
        QVERIFY(QFile::link(fx.temp.path() + "fremd", chosen + "Data"));
        fx.restore(dialog, chosen);
        QCOMPARE(fx.script.messages().last(),
                 resources::LoadString(168) + "\n\n" + resources::LoadString(5312).arg(chosen));
        QCOMPARE(contentOf(DataFolder + "eigentum.mdb"), QByteArray("eigene Daten"));
    }

    // The backup takes the data folder's regular files only, too.
    void linksInTheDataFolderStayOutOfTheBackup() {
        BackupFixture fx;
        CSicherung dialog;
        const QString outside = fx.temp.write("fremd/buch.MDB", "fremde Datenbank");
        QVERIFY(QFile::link(outside, DataFolder + "Korvalisto 2025.MDB"));
        QVERIFY(QFile::link(fx.temp.path() + "fremd", DataFolder + "PC1/Ordner"));
        const QString backup = fx.backUp(dialog, fx.temp.path() + "stick");
        const QStringList skipped = {DataFolder + "Korvalisto 2025.MDB", DataFolder + "PC1/Ordner"};
        // The skipped links are added to the backup's success message.
        QCOMPARE(fx.script.messages(), QStringList{resources::LoadString(166) + "\n\n" +
                                                   resources::LoadString(5311).arg(skipped.join('\n'))});
        QCOMPARE(filesBelow(backup + "Data"), kBackedUp);
    }

    void aFullDiskDuringTheBackupLeavesNoBackup() {
        BackupFixture fx;
        CSicherung dialog;
        int writes = 0;
        // The first write passes (writes 1 < 2); every later one fails, as on a full disk.
        fileio::setWriteHook([&](const QString&) { return ++writes < 2; });
        const QString backup = fx.backUp(dialog, fx.temp.path() + "stick");
        QCOMPARE(fx.script.messages().size(), 1);
        // Only the text before the first apostrophe is compared; the rest of the message depends
        // on which file failed.
        QVERIFY(fx.script.messages().first().startsWith(resources::LoadString(5303).section('\'', 0, 0)));
        QVERIFY(!QFileInfo::exists(backup));
        // The half-written backup is removed, and the stick is left empty.
        QCOMPARE(QDir(fx.temp.path() + "stick").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(BackupFixture::bar(dialog), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    void aBackupThatVanishesDuringTheRestoreLeavesTheDataAsTheyWere() {
        BackupFixture fx;
        CSicherung dialog;
        const QString backup = fx.backUp(dialog, fx.temp.path() + "stick");
        // The backup has a file that the data folder does not; the stick is pulled just before the
        // restore copies it.
        fx.temp.write("stick/" + QDir(backup).dirName() + "/Data/Adresse_Kunde.MDB", "aus der Sicherung");
        fx.setRemark("nach der Sicherung");
        const QStringList before = filesBelow(DataFolder);
        // A restore in the same second as the backup would get the same time stamp; one second
        // later it does not.
        BackupFixture::later(1);
        // Removing the whole backup when the copy reaches that file makes the read fail in the
        // middle of the restore; the hook still returns true, so only the missing source stops it.
        fileio::setWriteHook([&](const QString& path) {
            if (path.endsWith("/Adresse_Kunde.MDB"))
                QDir(backup).removeRecursively();
            return true;
        });
        fx.script.clear();
        fx.restore(dialog, backup);
        // Cleared before the checks, so a failing check cannot leave the hook removing folders.
        fileio::setWriteHook({});
        QCOMPARE(fx.script.messages().size(), 2);
        QCOMPARE(fx.script.messages().last(), resources::LoadString(168) + "\n\n" +
                                                  resources::LoadString(5306).arg(backup + "Data/Adresse_Kunde.MDB"));
        QCOMPARE(filesBelow(DataFolder), before);
        QCOMPARE(fx.remark(), QString("nach der Sicherung"));
        // Neither a safety copy nor the unfinished folder is left beside the data folder.
        QCOMPARE(QDir(fx.temp.path() + "daten").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"DATA"});
        QCOMPARE(BackupFixture::bar(dialog), 0);
    }

    void folderCopyStopsAtAFailureBelowTheFirstLevel() {
        BackupFixture fx;
        const QString target = fx.temp.path() + "ziel/";
        QDir().mkpath(target + "PC1");
        fx.temp.write("ziel/PC1/Korvalisto_Mervale_Vela.ini", "schon da");
        folders::CopyOptions options;
        options.existing = folders::ExistingFile::Fail;
        // With ExistingFile::Fail, the file already in the target's subfolder stops the copy; the
        // failed path is the source file, and the file in the target keeps its content.
        const folders::CopyResult result = folders::CopyDirectory(DataFolder, QString(), target, options);
        QVERIFY(!result.ok);
        QCOMPARE(result.failedPath, DataFolder + "PC1/Korvalisto_Mervale_Vela.ini");
        QCOMPARE(contentOf(target + "PC1/Korvalisto_Mervale_Vela.ini"), QByteArray("schon da"));
    }

    void toolbarHelpAndClose() {
        BackupFixture fx;
        CSicherung dialog;
        dialog.show();
        // The dialog, its toolbar and the buttons are found by the same "id<number>" names that
        // the tests click by.
        QCOMPARE(dialog.objectName(), QString("id164"));
        QCOMPARE(dialog.windowTitle(), QString("Datensicherung"));
        auto* toolbar = dialog.findChild<QToolBar*>("id33");
        QVERIFY(toolbar);
        QTest::mouseClick(toolbar->findChild<QToolButton*>("id1038"), Qt::LeftButton);
        QCOMPARE(fx.helpPages, QStringList{"DatenSicherung.htm"});
        // Button id3333 closes the dialog.
        QTest::mouseClick(toolbar->findChild<QToolButton*>("id3333"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    void snapshot() {
        // The dialog after a backup, saved for a look (KORVALISTO_SNAPSHOT_DIR keeps it).
        BackupFixture fx;
        // Without the variable, the image goes into the temporary folder and is removed with it.
        const QString folder = qEnvironmentVariable("KORVALISTO_SNAPSHOT_DIR", fx.temp.path());
        CSicherung dialog;
        dialog.show();
        fx.backUp(dialog, fx.temp.path() + "stick");
        QVERIFY(dialog.grab().save(folder + "/sicherung.png"));
    }
};

// QTEST_MAIN creates the QApplication that the dialog's widgets need.
QTEST_MAIN(TestBackup)
#include "test_backup.moc"
