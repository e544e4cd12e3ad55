// Builds the data files the installation brings, from the text sources in resources/data:
//   korvalisto_data keyfile KEYFILE program|data
//       makes a key file with fresh random passwords, only when it is missing: the program folder's (the
//       catalogue's password) or the data folder's (year books, address books, eigentum.mdb, p1.mdb);
//   korvalisto_data db OUT ROLE KEYFILE TABLE=SOURCE [TABLE=SOURCE ...]
//       makes database OUT anew, one table per source, keyed with the role's password from KEYFILE
//       (ROLE: jahrbuch, behoerden, kunden, layout, katalog or keins);
//   korvalisto_data picklist OUT SOURCE
//       makes a pick-list file (section "Eintrag", "Anzahl", keys 1..N) from a list, one entry a line.
// A table source is UTF-8 text, one row a line, cells separated by TAB, with \n, \r, \t and \\ as
// escapes; the first line names the columns, each optionally followed by ":memo" or ":SIZE"; lines
// beginning with "#" are comments.
#include "platform/dao/CDaoException.h"
#include "store/Passwords.h"
#include "store/StoreTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

struct Source {
    QString table;
    QVector<CDaoFieldInfo> fields;
    QList<QStringList> rows;
};

QString unescape(const QString& cell) {
    QString out;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != QLatin1Char('\\') || i + 1 == cell.size()) {
            out += cell[i];
            continue;
        }
        const QChar c = cell[++i];
        out += c == QLatin1Char('n')   ? QChar(u'\n')
               : c == QLatin1Char('r') ? QChar(u'\r')
               : c == QLatin1Char('t') ? QChar(u'\t')
                                       : c;
    }
    return out;
}

QStringList lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QStringList result;
    for (const QByteArray& line : file.readAll().split('\n')) {
        QString text = QString::fromUtf8(line);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (!text.startsWith(QLatin1Char('#')))
            result << text;
    }
    while (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

Source readSource(const QString& table, const QString& path) {
    Source source;
    source.table = table;
    const QStringList all = lines(path);
    if (all.isEmpty())
        throw std::runtime_error("no header in " + path.toStdString());
    for (const QString& header : all.first().split(QLatin1Char('\t'))) {
        const QString name = header.section(QLatin1Char(':'), 0, 0);
        const QString kind = header.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("memo"))
            source.fields << StoreTable::textField(name, 0, dao::dbMemo);
        else
            source.fields << StoreTable::textField(name, kind.isEmpty() ? 255 : kind.toLong());
    }
    for (qsizetype i = 1; i < all.size(); ++i) {
        QStringList row;
        for (const QString& cell : all[i].split(QLatin1Char('\t')))
            row << unescape(cell);
        source.rows << row;
    }
    return source;
}

store::PasswordRole roleOf(const QString& name) {
    const QStringList names = {QStringLiteral("jahrbuch"), QStringLiteral("behoerden"), QStringLiteral("kunden"),
                               QStringLiteral("layout"),   QStringLiteral("katalog"),   QStringLiteral("keins")};
    const qsizetype index = names.indexOf(name);
    if (index < 0)
        throw std::runtime_error("unknown role " + name.toStdString());
    return store::PasswordRole(index);
}

void makeDatabase(const QString& out, store::PasswordRole role, const QList<Source>& sources) {
    QDir().mkpath(QFileInfo(out).absolutePath());
    // Built beside the target and moved into place, so that a failed build leaves no half-made file.
    const QString building = out + QStringLiteral(".bau");
    QFile::remove(building);
    QList<StoreTable::TableFields> tables;
    for (const Source& source : sources)
        tables << StoreTable::TableFields{source.table, source.fields};
    StoreTable::createDatabase(building, tables, role);
    for (const Source& source : sources) {
        StoreTable access(building, role, source.table);
        for (const QStringList& row : source.rows) {
            access.recordset().AddNew();
            for (qsizetype i = 0; i < row.size() && i < source.fields.size(); ++i)
                access.recordset().SetFieldValue(int(i), row[i]);
            access.recordset().Update();
        }
        access.close();
    }
    QFile::remove(out);
    if (!QFile::rename(building, out))
        throw std::runtime_error("cannot write " + out.toStdString());
}

void makePickList(const QString& out, const QString& sourcePath) {
    QStringList entries;
    for (const QString& line : lines(sourcePath)) {
        if (!line.trimmed().isEmpty())
            entries << line.trimmed();
    }
    QByteArray text = "[Eintrag]\r\nAnzahl=" + QByteArray::number(entries.size()) + "\r\n";
    for (qsizetype i = 0; i < entries.size(); ++i)
        text += QByteArray::number(i + 1) + '=' + entries[i].toUtf8() + "\r\n";
    QDir().mkpath(QFileInfo(out).absolutePath());
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + out.toStdString());
}

int run(const QStringList& args) {
    if (args.size() == 3 && args[0] == QLatin1String("keyfile") &&
        (args[2] == QLatin1String("program") || args[2] == QLatin1String("data"))) {
        if (QFileInfo::exists(args[1]))
            return 0;
        const QList<store::PasswordRole> roles =
            args[2] == QLatin1String("data") ? store::DataFolderRoles() : store::ProgramFolderRoles();
        for (const store::PasswordRole role : roles)
            store::SetPassword(role, store::RandomPassword());
        QDir().mkpath(QFileInfo(args[1]).absolutePath());
        if (!store::WriteKeyFile(args[1], roles))
            throw std::runtime_error("cannot write " + args[1].toStdString());
        return 0;
    }
    if (args.size() >= 5 && args[0] == QLatin1String("db")) {
        const store::PasswordRole role = roleOf(args[2]);
        if (role != store::PasswordRole::None && !store::LoadKeyFile(args[3], {role}))
            throw std::runtime_error("cannot read the key file " + args[3].toStdString());
        QList<Source> sources;
        for (qsizetype i = 4; i < args.size(); ++i)
            sources << readSource(args[i].section(QLatin1Char('='), 0, 0), args[i].section(QLatin1Char('='), 1));
        makeDatabase(args[1], role, sources);
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("picklist")) {
        makePickList(args[1], args[2]);
        return 0;
    }
    std::fprintf(stderr, "usage: korvalisto_data keyfile KEYFILE program|data | db OUT ROLE KEYFILE TABLE=SOURCE... | "
                         "picklist OUT SOURCE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments().mid(1));
    } catch (const CDaoException& e) {
        std::fprintf(stderr, "korvalisto_data: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvalisto_data: %s\n", e.what());
    }
    return 1;
}
