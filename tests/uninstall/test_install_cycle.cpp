#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "setup/common/MenuEntries.h"
#include "setup/common/UninstallLog.h"
#include "tests/setup/InstallFixture.h"
#include "tests/support/UiScript.h"
#include "uninstall/UninstallStrings.h"
#include "uninstall/UninstallWizard.h"

#include <QAbstractButton>
#include <QDir>
#include <QProcess>
#include <QtTest>

using uninstall::UninstallString;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database of the data folder that the register program made and finished writing: not logged, not
// empty, and without the journal of a transaction still under way.
QString madeDatabase(const QString& data, const QStringList& logged) {
    for (const QFileInfo& entry : QDir(data).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files)) {
        if (!logged.contains(entry.filePath()) && entry.size() > 0 &&
            !QFileInfo::exists(entry.filePath() + QStringLiteral("-journal")))
            return entry.filePath();
    }
    return {};
}

} // namespace

// The setup and the uninstaller as a pair: what the one installs from the built medium, the other takes
// away again, and what the dealer made in between stays.
class TestInstallCycle : public QObject {
    Q_OBJECT
private slots:
    void installUseUninstallLeavesTheDealersDataTheLogAndTheUninstaller() {
        InstallFolders folders;
        const QString target = folders.target();
        const InstallOutcome outcome = InstallFromMedium(BuiltMedium(), target);
        QVERIFY(outcome.started);
        QCOMPARE(outcome.copyResult, 0);
        QVERIFY(outcome.instIni);

        const QString log = folders.uninstallLog();
        const QStringList files = uninstall_log::Entries(log, uninstall_log::FileSection);
        const QStringList loggedFolders = uninstall_log::Entries(log, uninstall_log::DirSection);
        const QString group = uninstall_log::Value(log, QStringLiteral("Gruppe"), QStringLiteral("Name"));
        const QString groupFolder = setup_common::GroupEntryFolder(group);
        const QString launcher = setup_common::DesktopShortcutPath(UninstallString(116));
        QVERIFY(files.contains(target + "DATA/eigentum.mdb"));
        QVERIFY(QFileInfo(groupFolder).isDir());
        QVERIFY(QFileInfo::exists(setup_common::GroupMenuFile(group)));
        QVERIFY(QFileInfo::exists(setup_common::GroupDirectoryFile(group)));
        QVERIFY(QFileInfo::exists(launcher));

        // The log is written last: nothing the setup wrote is newer, or the uninstaller would keep it.
        const QDateTime logged = QFileInfo(log).lastModified();
        QStringList written = files;
        written << launcher << setup_common::GroupMenuFile(group) << setup_common::GroupDirectoryFile(group)
                << FilesBelow(groupFolder) << folders.windows() + "Korvalisto_Mervale_Vela.ini";
        for (const QString& file : written)
            QVERIFY2(QFileInfo(file).lastModified() <= logged, qPrintable(file));

        // The dealer uses the installed program once: it makes its year book in the data folder. The
        // agreement is accepted for good and the first steps are not shown, so that it comes up at once.
        const QString data = target + "DATA/";
        const QString settings = data + sys::ComputerName() + "/Korvalisto_Mervale_Vela.ini";
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QVERIFY(profile::WritePrivateProfileString("Anfang", "Show", "1", settings));
        QVERIFY(profile::WritePrivateProfileString("Start", "ErsteSchritte", "0", settings));
        QProcess program;
        QVERIFY(StartInstalledProgram(program, target, folders.home()));
        QTRY_VERIFY_WITH_TIMEOUT(!madeDatabase(data, files).isEmpty(), 60000);
        program.kill();
        program.waitForFinished();
        const QString book = madeDatabase(data, files);
        const QByteArray bookBytes = contents(book);

        // His own data changed after the installation.
        const QString own = data + "eigentum.mdb";
        const QByteArray ownBytes = contents(own);
        {
            QFile file(own);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(logged.addSecs(60), QFileDevice::FileModificationTime));
        }
        QStringList changed;
        for (const QString& file : files) {
            if (QFileInfo(file).lastModified() > logged)
                changed << file;
        }
        QVERIFY(changed.contains(own));

        // The uninstaller, confirmed through the message-box hook.
        UiScript script;
        UninstallWizard wizard;
        wizard.show();
        QCOMPARE(wizard.currentId(), int(UninstallWizard::RemovalPageId));
        script.answer(ui::IDYES);
        wizard.button(QWizard::NextButton)->click();
        QCOMPARE(wizard.currentId(), int(UninstallWizard::FinishPageId));
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(script.messages(), QStringList({UninstallString(146).replace("%s", target), UninstallString(153)}));

        // The logged files are gone, but for the ones changed since; those stay as they are.
        for (const QString& file : files)
            QVERIFY2(QFileInfo::exists(file) == changed.contains(file), qPrintable(file));
        QCOMPARE(contents(own), ownBytes);
        // The year book and its folder stay; every logged folder left empty is gone.
        QCOMPARE(contents(book), bookBytes);
        for (const QString& folder : loggedFolders) {
            const bool holds = !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            QVERIFY2(QFileInfo::exists(folder) == holds, qPrintable(folder));
        }
        QVERIFY(QFileInfo(data).isDir());
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"DATA"});
        // The log and the uninstaller stay in the Windows folder; the product's settings file goes.
        QVERIFY(QFileInfo::exists(log));
        QVERIFY(QFileInfo(folders.windows() + "uinst32kmd").isExecutable());
        QVERIFY(!QFileInfo::exists(folders.windows() + "Korvalisto_Mervale_Vela.ini"));
        // The launcher and the whole menu group are gone; the menu folders they lay in stay.
        QVERIFY(!QFileInfo::exists(launcher));
        QVERIFY(!QFileInfo::exists(groupFolder));
        QVERIFY(!QFileInfo::exists(setup_common::GroupMenuFile(group)));
        QVERIFY(!QFileInfo::exists(setup_common::GroupDirectoryFile(group)));
        QVERIFY(QFileInfo(sys::ApplicationsFolder()).isDir());
        QVERIFY(QFileInfo(folders.desktop()).isDir());
        // The completion page counted what stayed.
        QCOMPARE(wizard.removalResult().changedFiles, changed);
        QCOMPARE(wizard.removalResult().filesLeft, int(changed.size()));
    }
};

QTEST_MAIN(TestInstallCycle)
#include "test_install_cycle.moc"
