#include "platform/profile/Profile.h"

#include "platform/system/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace profile {
namespace {

struct IniText {
    QStringList lines;
    QString newline = QStringLiteral("\n");
};

IniText readIni(const QString& file) {
    IniText ini;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ini;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Files written elsewhere in a single-byte code page still read instead of turning into garbage.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.contains(u"\r\n"))
        ini.newline = QStringLiteral("\r\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ini.lines = text.split(u'\n');
    // A final newline leaves one empty part behind; it is written back by the join.
    if (!ini.lines.isEmpty() && ini.lines.last().isEmpty())
        ini.lines.removeLast();
    return ini;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or nothing for comments and lines without "=".
std::optional<QString> keyName(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Location {
    qsizetype section = -1; // line of the section header
    qsizetype end = -1;     // one past the section's last non-empty line
    qsizetype key = -1;     // line of the key
};

Location locate(const QStringList& lines, const QString& section, const QString& key) {
    Location at;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (inside)
                break;
            if (same(*name, section)) {
                inside = true;
                at.section = i;
                at.end = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!lines[i].trimmed().isEmpty())
            at.end = i + 1;
        if (const auto name = keyName(lines[i]); name && same(*name, key)) {
            at.key = i;
            return at;
        }
    }
    return at;
}

QString valueOf(const QString& line) {
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file) {
    const IniText ini = readIni(file);
    const Location at = locate(ini.lines, section, key);
    return at.key < 0 ? defaultValue : valueOf(ini.lines[at.key]);
}

QStringList GetPrivateProfileList(const QString& section, int count, const QString& file) {
    const IniText ini = readIni(file);
    QHash<QString, QString> numbered; // the first line of each key counts, as for a single read
    qsizetype highest = 0;
    bool inside = false;
    for (const QString& line : ini.lines) {
        if (const auto name = sectionName(line)) {
            if (inside)
                break;
            inside = same(*name, section);
            continue;
        }
        const auto key = inside ? keyName(line) : std::nullopt;
        if (!key || numbered.contains(*key))
            continue;
        bool isNumber = false;
        const qsizetype number = key->toLongLong(&isNumber);
        if (!isNumber || number < 1 || number > count || *key != QString::number(number))
            continue;
        numbered.insert(*key, valueOf(line));
        highest = std::max(highest, number);
    }
    QStringList values;
    values.reserve(highest);
    for (qsizetype i = 1; i <= highest; ++i)
        values << numbered.value(QString::number(i));
    return values;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& file) {
    const QFileInfo info(file);
    if (!info.absoluteDir().exists())
        return false;
    // A line break, a "=" in a key or a "]" in a section would make the line mean another key or section.
    const auto breaksLines = [](const QString& t) { return t.contains(u'\n') || t.contains(u'\r'); };
    if (breaksLines(section) || breaksLines(key) || breaksLines(value) || key.contains(u'=') || section.contains(u']'))
        return false;
    IniText ini = readIni(file);
    const Location at = locate(ini.lines, section, key);
    const QString line = key + u'=' + value;
    if (at.key >= 0) {
        ini.lines[at.key] = line;
    } else if (at.section >= 0) {
        ini.lines.insert(at.end, line);
    } else {
        if (!ini.lines.isEmpty() && !ini.lines.last().trimmed().isEmpty())
            ini.lines.append(QString());
        ini.lines.append(u'[' + section + u']');
        ini.lines.append(line);
    }
    const bool isNew = !QFileInfo::exists(file);
    QSaveFile out(file);
    // A writable file in a folder that allows no new files is still written, then in place.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (isNew)
        sys::MakeOwnerOnly(out);
    out.write((ini.lines.join(ini.newline) + ini.newline).toUtf8());
    return out.commit();
}

QString ResolveProfilePath(const QString& name, const QString& baseFolder) {
    if (name.startsWith(u'/'))
        return name;
    if (baseFolder.isEmpty() || baseFolder.endsWith(u'/'))
        return baseFolder + name;
    return baseFolder + u'/' + name;
}

} // namespace profile
