/*
 * Builds, in a temporary home, an installation laid out like the setup's, together with its
 * uninstall log. The constructor points HOME, the XDG folders and KORVALISTO_WINDOWS_DIR at this
 * home. It records each variable's earlier value, which the destructor puts back. install()
 * creates the target's folders and files and records them in m_files and m_folders. It then writes
 * the unlogged settings, the launcher and the menu group, and writes the log last. writeLog()
 * dates the logged files two days and the log one day before the file system's current time.
 * useProgram() then adds newer data files and overwrites a logged one.
 */
#include "tests/uninstall/InstalledTree.h"

#include "setup/common/MenuEntries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// If the file cannot be opened, its time is left unchanged.
void dateFile(const QString& path, const QDateTime& when) {
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(when, QFileDevice::FileModificationTime);
}

// The file system's now: the time it stamps on a file written at this moment. The files the test writes
// later get that time, whatever the process clock says (a test run under a moved system date).
QDateTime fileSystemNow(const QString& folder) {
    // The folder ends with "/", so the probe is a hidden file inside it.
    const QString probe = folder + QStringLiteral(".now");
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly) || f.write("now") != 3)
        qFatal("The test's file system cannot be written");
    f.close();
    // The time is read before the probe is removed.
    const QDateTime now = QFileInfo(probe).lastModified();
    QFile::remove(probe);
    return now;
}

} // namespace

InstalledTree::InstalledTree() {
    // The home folder is created before HOME is pointed at it.
    QDir().mkpath(home());
    setEnv("HOME", home());
    setEnv("XDG_DATA_HOME", home() + QStringLiteral(".local/share"));
    setEnv("XDG_DESKTOP_DIR", desktop());
    setEnv("KORVALISTO_WINDOWS_DIR", windows());
}

InstalledTree::~InstalledTree() {
    // A null saved value means the variable was unset before, so it is unset again.
    for (const auto& [name, value] : m_savedEnv) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

void InstalledTree::setEnv(const char* name, const QString& value) {
    m_savedEnv.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    qputenv(name, QFile::encodeName(value));
}

QString InstalledTree::put(const QString& path, const QByteArray& content) {
    // The parent folders are made first. The path is returned even if the write fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}

bool InstalledTree::exists(const QString& path) {
    // QFileInfo::exists follows links, so a dangling symlink reports false; isSymLink still counts
    // it.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

void InstalledTree::install() {
    const QString t = target();
    // Every level of the target path, as the setup logs it, then the folders of the copied trees.
    const QString plain = t.chopped(1);
    // The scan starts at 1 to skip the leading slash, and each later slash yields one level. For
    // example, "/a/b/c/" gives "/a" and "/a/b" here, then "/a/b/c" below.
    for (qsizetype at = plain.indexOf(u'/', 1); at > 0; at = plain.indexOf(u'/', at + 1))
        m_folders.append(plain.left(at));
    m_folders.append(plain);
    const QStringList folders = {"Data", "QVTSYS", "bilder", "bilder/waffen", "Datenb"};
    for (const QString& f : folders) {
        QDir().mkpath(t + f);
        m_folders.append(t + f);
    }
    const QStringList files = {"Korvalisto_Mervale_Vela",
                               "uinst32kmd",
                               "keys.ini",
                               "start.chm",
                               "Data/eigentum.mdb",
                               "Data/p1.mdb",
                               "Data/plz.mdb",
                               "Data/katalog.mdb",
                               "Data/Waffenart.ini",
                               "bilder/logo.bmp",
                               "bilder/waffen/p08.bmp",
                               "Datenb/Users.mdb"};
    // Each file gets its own content ("installed " plus its relative name), so no two logged files
    // are alike.
    for (const QString& f : files)
        m_files.append(put(t + f, "installed " + f.toUtf8()));
    // Written by the setup but not logged.
    put(t + "inst.ini", "[Path]\nPRG=" + QFile::encodeName(t) + "\n[Daten]\nPath=" + QFile::encodeName(t) + "Data\n");
    put(t + "QVTSYS/Korvalisto_Mervale_Vela.ini", "[ANFANG]\nANZEIGEN=1\n");
    put(t + "QVTSYS/zemrat2.ini", "[ANFANG]\nANZEIGEN=1\n");
    put(windows() + "Korvalisto_Mervale_Vela.ini", "[Path]\nSETUP=" + QFile::encodeName(t) + "\n");
    put(windows() + "uinst32kmd", "#!/bin/sh\n");
    put(desktop() + "Korvalisto Mervale Vela.desktop", "[Desktop Entry]\nType=Application\n");
    makeGroup(QString::fromUtf8(kGroup), {"Korvalisto Mervale Vela.desktop", "Deinstallation.desktop"});
    // The log comes last, so the dating in writeLog covers everything above.
    writeLog();
}

QString InstalledTree::groupMenuFile() const {
    return setup_common::GroupMenuFile(QString::fromUtf8(kGroup));
}

QString InstalledTree::groupDirectoryFile() const {
    return setup_common::GroupDirectoryFile(QString::fromUtf8(kGroup));
}

void InstalledTree::makeGroup(const QString& group, const QStringList& entries) {
    for (const QString& entry : entries)
        put(setup_common::GroupEntryFolder(group) + entry, "[Desktop Entry]\nType=Application\n");
    put(setup_common::GroupDirectoryFile(group), setup_common::GroupDirectoryText(group).toUtf8());
    put(setup_common::GroupMenuFile(group), setup_common::GroupMenuText(group, entries).toUtf8());
}

void InstalledTree::writeLog(const QByteArray& extra) {
    // Each section states its count under Anzahl and numbers its entries from 1, in the order they
    // were appended.
    QByteArray text = "[Dir]\nAnzahl=" + QByteArray::number(m_folders.size()) + "\n";
    for (int i = 0; i < m_folders.size(); ++i)
        text += QByteArray::number(i + 1) + "=" + m_folders[i].toUtf8() + "\n";
    text += "[Datei]\nAnzahl=" + QByteArray::number(m_files.size()) + "\n";
    for (int i = 0; i < m_files.size(); ++i)
        text += QByteArray::number(i + 1) + "=" + m_files[i].toUtf8() + "\n";
    // `extra` goes after the Update section, so callers can add whole sections.
    text += "[Anzahl]\nFiles=0\n[Path]\nExecute=" + target().toUtf8() + "\n[Gruppe]\nName=" + QByteArray(kGroup) +
            "\n[Update]\nVersion=2401151030\n" + extra;
    put(logPath(), text);
    // The installation happened a day ago; what it installed is older still. These are days before the file
    // system's now, which stamps what the test writes later, not before the tests' fixed instant.
    const QDateTime now = fileSystemNow(home());
    for (const QString& f : m_files) {
        // Folders, missing paths and links among the logged files are skipped.
        if (QFileInfo(f).isFile() && !QFileInfo(f).isSymLink())
            dateFile(f, now.addDays(-2));
    }
    // The log is a day newer than every dated file, so to the uninstaller they are unchanged since
    // installation.
    dateFile(logPath(), now.addDays(-1));
}

void InstalledTree::useProgram() {
    const QString data = target() + "Data/";
    // These files are written after writeLog and carry the current file-system time, which makes
    // them newer than the log. eigentum.mdb is also a logged file, so it shows up as changed.
    put(data + "2024.MDB", "year book 2024");
    put(data + QStringLiteral("PC1/Korvalisto_Mervale_Vela.ini"), "[Anfang]\nShow=1\n");
    put(data + "Adresse_Kunde.mdb", "customers");
    put(data + "eigentum.mdb", "the dealer's own data");
}
