/*
 * Loads numbered texts from tab-separated files and serves them by number. ReadStringTable parses
 * every *.tsv file of a folder and unescapes each text. The program's own table from ":/strings"
 * is read once, on first use, and is shared by LoadString, HasString, LoadStringList and
 * AllStringIds. LoadStringFrom keeps one table per folder it is asked for.
 */
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QtGlobal>

#include <algorithm>

namespace resources {
namespace {

QString unescape(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A lone backslash at the very end of a text is kept as it is.
        if (c != u'\\' || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        const QChar n = raw.at(++i);
        switch (n.unicode()) {
        case 'n':
            out.append(u'\n');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case 't':
            out.append(u'\t');
            break;
        case '0':
            // \0 puts a NUL character into the text, which LoadStringList later splits on.
            out.append(QChar(0));
            break;
        case '\\':
            out.append(u'\\');
            break;
        default:
            // An unknown escape keeps both characters, so "\x" stays a backslash followed by x.
            out.append(u'\\');
            out.append(n);
            break;
        }
    }
    return out;
}

} // namespace

QHash<int, QString> ReadStringTable(const QString& folder) {
    QHash<int, QString> map;
    const QDir dir(folder);
    // Files are read in name order, so a number given twice is reported under the later file.
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("string table %s cannot be read", qPrintable(name));
        const QString text = QString::fromUtf8(file.readAll());
        // Splitting on \n and then chopping a trailing \r accepts both line ending styles.
        const QStringList lines = text.split(u'\n');
        for (const QString& rawLine : lines) {
            QString line = rawLine;
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype tab = line.indexOf(u'\t');
            bool ok = false;
            // Only the part before the first tab is the number; later tabs belong to the text.
            const int id = line.left(tab).trimmed().toInt(&ok);
            // tab is tested as well as ok, because left(-1) returns the whole line, and that line
            // could still read as a number.
            if (tab < 0 || !ok)
                qFatal("string table %s: bad line '%s'", qPrintable(name), qPrintable(line));
            if (map.contains(id))
                qFatal("string table: number %d stands twice (%s)", id, qPrintable(name));
            map.insert(id, unescape(line.mid(tab + 1)));
        }
    }
    return map;
}

namespace {

const QHash<int, QString>& table() {
    // A function-local static, so the files are read once, on the first lookup.
    static const QHash<int, QString> strings = ReadStringTable(QStringLiteral(":/strings"));
    return strings;
}

} // namespace

QString LoadString(int id) {
    return table().value(id);
}

bool HasString(int id) {
    return table().contains(id);
}

QStringList LoadStringList(int id) {
    QStringList parts = LoadString(id).split(QChar(0));
    // Only trailing empty parts are dropped: "A\0B\0" gives "A" and "B", while an empty part in
    // the middle stays.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QString LoadStringFrom(const QString& tableFolder, int id) {
    // Each folder is read once and then kept for the rest of the run.
    static QHash<QString, QHash<int, QString>> tables;
    auto it = tables.find(tableFolder);
    if (it == tables.end())
        it = tables.insert(tableFolder, ReadStringTable(tableFolder));
    return it->value(id);
}

QList<int> AllStringIds() {
    QList<int> ids = table().keys();
    // keys() has no defined order, so the numbers are sorted.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace resources
