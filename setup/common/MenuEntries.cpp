/*
 * Derives the paths and texts of the setup's menu group and desktop launcher, and reads them back
 * later. Every file name passes through SafeFileName. Entry ids in the .menu file are the group's
 * safe name, a hyphen and the file name, so GroupMenuText and GroupMenuEntries use the same form.
 * The Exec reader lets StartsProgramOutside judge whose program an entry starts.
 */
#include "setup/common/MenuEntries.h"

#include "platform/system/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace setup_common {
namespace {

// An empty or blank XDG_CONFIG_HOME falls back to ~/.config/, and the result always ends with a
// slash.
QString configHome() {
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")).trimmed();
    if (!config.isEmpty())
        return config.endsWith(u'/') ? config : config + u'/';
    return QDir::homePath() + QStringLiteral("/.config/");
}

QString xmlText(QString text) {
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// Entries in a sub-folder of the menu entries are known by the folder name, a "-" and their file name.
QString entryIdPrefix(const QString& group) {
    return SafeFileName(group) + u'-';
}

} // namespace

// Slashes and control characters become underscores before trimming, so "a/b\n" gives "a_b_". " .
// " trims to "." and becomes "_".
QString SafeFileName(QString name) {
    for (QChar& c : name) {
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}

QString GroupEntryFolder(const QString& group) {
    return sys::ApplicationsFolder() + SafeFileName(group) + u'/';
}

QString GroupEntryFileName(const QString& item) {
    return SafeFileName(item) + QStringLiteral(".desktop");
}

QString GroupMenuFile(const QString& group) {
    return configHome() + QStringLiteral("menus/applications-merged/") + SafeFileName(group) + QStringLiteral(".menu");
}

QString GroupDirectoryFile(const QString& group) {
    // Beside the menu entries' folder, in the same data folder.
    return QDir::cleanPath(sys::ApplicationsFolder() + QStringLiteral("../desktop-directories")) + u'/' +
           SafeFileName(group) + QStringLiteral(".directory");
}

// Each entry is listed by its id, so group "Tools" with file "a.desktop" gives Tools-a.desktop.
// The submenu shows the raw group name but refers to the .directory file by its safe name.
QString GroupMenuText(const QString& group, const QStringList& entryFiles) {
    QString includes;
    for (const QString& file : entryFiles)
        includes +=
            QStringLiteral("      <Filename>") + xmlText(entryIdPrefix(group) + file) + QStringLiteral("</Filename>\n");
    return QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                          "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>") +
           xmlText(group) + QStringLiteral("</Name>\n    <Directory>") + xmlText(SafeFileName(group)) +
           QStringLiteral(".directory</Directory>\n    <Include>\n") + includes +
           QStringLiteral("    </Include>\n  </Menu>\n</Menu>\n");
}

QString GroupDirectoryText(const QString& group) {
    return QStringLiteral("[Desktop Entry]\nType=Directory\nName=") + DesktopEntryValue(group) + u'\n';
}

QStringList GroupMenuEntries(const QString& group) {
    QFile file(GroupMenuFile(group));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = entryIdPrefix(group);
    QStringList entries;
    QXmlStreamReader xml(&file);
    // A missing file gives an empty list. A malformed file ends the loop with the names found so
    // far, because atEnd also turns true on a parse error.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Filename"))
            continue;
        const QString id = xml.readElementText().trimmed();
        if (!id.startsWith(prefix))
            continue;
        // A plain ".desktop" file name of the folder, as the setup names its entries.
        const QString name = id.mid(prefix.size());
        // More than eight characters rules out a bare ".desktop". Matching its own SafeFileName
        // rejects slashes, control characters and outer blanks, and a duplicate is kept only once.
        if (name.size() > 8 && name.endsWith(QLatin1String(".desktop")) && SafeFileName(name) == name &&
            !entries.contains(name))
            entries << name;
    }
    return entries;
}

bool GroupShowsEntry(const QString& group, const QString& item) {
    const QString entry = GroupEntryFileName(item);
    return !group.isEmpty() && GroupMenuEntries(group).contains(entry) &&
           QFileInfo(GroupEntryFolder(group) + entry).isFile();
}

QString DesktopEntryValue(QString text) {
    // Backslashes are doubled first, so the escapes added by the following lines are not doubled
    // in turn.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\t', QStringLiteral("\\t"));
    return text;
}

QString DesktopEntryProgram(const QString& entryFile) {
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString exec;
    bool inEntry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Only the first Exec key inside the [Desktop Entry] group counts. "Exec =" matches, but
        // "Exec[de]=" and "ExecX=" do not.
        if (line.startsWith(u'['))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec")) && line.mid(4).trimmed().startsWith(u'=')) {
            exec = line.mid(line.indexOf(u'=') + 1).trimmed();
            break;
        }
    }
    // The value's own escapes first ("\\" stands for one backslash), then the quoting of the argument.
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // \s, \n and \t are decoded, any other escaped character stands for itself, and a
        // backslash at the very end is kept as it is.
        if (exec.at(i) == u'\\' && i + 1 < exec.size()) {
            const QChar next = exec.at(++i);
            value += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            value += exec.at(i);
        }
    }
    QString program;
    // A quoted program runs to the closing quote, with a backslash taking the next character
    // literally. Otherwise the program is the text before the first space, so "/opt/qvt/run %f"
    // gives /opt/qvt/run.
    if (value.startsWith(u'"')) {
        for (qsizetype i = 1; i < value.size() && value.at(i) != u'"'; ++i) {
            if (value.at(i) == u'\\' && i + 1 < value.size())
                ++i;
            program += value.at(i);
        }
    } else {
        program = value.section(u' ', 0, 0);
    }
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

bool StartsProgramOutside(const QString& entryFile, const QStringList& folders) {
    const QString program = QDir::cleanPath(DesktopEntryProgram(entryFile));
    if (!program.startsWith(u'/'))
        return false;
    for (const QString& folder : folders) {
        const QString plain = QDir::cleanPath(folder);
        // Folders are compared as cleaned prefixes plus a slash, so /opt/qvt/ covers
        // /opt/qvt/bin/run but /opt/qv/ does not. "/" covers every absolute program, and empty
        // folders are ignored.
        if (!plain.isEmpty() && program.startsWith(plain == QLatin1String("/") ? plain : plain + u'/'))
            return false;
    }
    return true;
}

bool MayBeMenuFolder(const QString& folder) {
    QString plain = folder;
    while (plain.size() > 1 && plain.endsWith(u'/'))
        plain.chop(1);
    // Trailing slashes are dropped, and the rest must be absolute and already clean, so a path
    // with "..", "." or a doubled slash is refused.
    if (!plain.startsWith(u'/') || QDir::cleanPath(plain) != plain)
        return false;
    // The home folder, the data folder that holds the menu entries' folder, the configuration folder.
    const QStringList roots = {QDir::cleanPath(QDir::homePath()),
                               QFileInfo(QDir::cleanPath(sys::ApplicationsFolder())).path(),
                               QDir::cleanPath(configHome())};
    for (const QString& root : roots) {
        // Only paths strictly below a root pass, so the home folder itself fails. A root of "/" is
        // skipped rather than admitting everything.
        if (root.size() > 1 && plain.startsWith(root + u'/'))
            return true;
    }
    return false;
}

QString DesktopShortcutPath(const QString& name) {
    return sys::DesktopFolder() + SafeFileName(name) + QStringLiteral(".desktop");
}

} // namespace setup_common
