#include "setup/ZipExtract.h"

#include "setup/MediumPaths.h"
#include "setup/common/UninstallLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <sys/stat.h>
#include <unzip.h>

#include <vector>

namespace setup {
namespace {

constexpr int ReadBufferSize = 8192;
constexpr int MaxNameLength = 255;

// State of the extraction under way.
QString ZipLogName;
QString ZipBaseFolder;
int ZipFileCounter = 0;
int ZipDirCounter = 0;

void logEntry(const char* section, int& counter, const QString& path) {
    if (ZipLogName.isEmpty())
        return;
    ++counter;
    uninstall_log::WriteEntry(ZipLogName, section, counter, path);
}

// Whether `path` (existing) lies inside the base folder once links are resolved.
bool insideBase(const QString& path) {
    const QString base = QFileInfo(ZipBaseFolder).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    return !base.isEmpty() && !real.isEmpty() && (real == base || real.startsWith(base + u'/'));
}

// Makes one folder (relative to the base) and logs it; a folder that exists already is neither made nor
// logged. False when it is not a folder inside the base afterwards.
bool MakeDirLogged(const QString& name) {
    const QString path = ZipBaseFolder + name;
    if (!QFileInfo::exists(path)) {
        if (!QDir().mkdir(path))
            return false;
        logEntry(uninstall_log::DirSection, ZipDirCounter, path);
    }
    return QFileInfo(path).isDir() && insideBase(path);
}

// Makes every level of `name` (relative to the base).
bool MakeDirPath(const QString& name) {
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + part;
        if (!MakeDirLogged(prefix))
            return false;
    }
    return true;
}

void SetFileDate(const QString& file, const tm_unz& date) {
    const QDateTime when(QDate(int(date.tm_year), int(date.tm_mon) + 1, int(date.tm_mday)),
                         QTime(int(date.tm_hour), int(date.tm_min), int(date.tm_sec)));
    if (!when.isValid())
        return;
    QFile f(file);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(when, QFileDevice::FileModificationTime);
}

QString entryName(const char* raw, const unz_file_info64& info) {
    const QByteArray bytes(raw);
    // Bit 11: the name is UTF-8; otherwise it is taken as UTF-8 when it is valid, else as Latin-1.
    QString name = QString::fromUtf8(bytes);
    if (!(info.flag & (1u << 11)) && name.contains(QChar::ReplacementCharacter))
        name = QString::fromLatin1(bytes);
    return name.replace(u'\\', u'/');
}

bool isLink(const unz_file_info64& info) {
    const unsigned host = unsigned(info.version >> 8);
    const unsigned mode = unsigned(info.external_fa >> 16);
    return host == 3 && S_ISLNK(mode);
}

ZipResult::Kind dataErrorKind(const unz_file_info64& info) {
    return (info.flag & 1u) ? ZipResult::BadPassword : ZipResult::Damaged;
}

// Unpacks the current entry; false ends the walk.
bool ExtractCurrentEntry(unzFile archive, const QString& password, ZipResult& result) {
    char rawName[MaxNameLength + 1] = {};
    unz_file_info64 info{};
    int err = unzGetCurrentFileInfo64(archive, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0);
    if (err != UNZ_OK) {
        result.kind = ZipResult::Damaged;
        result.error = err;
        return false;
    }
    const QString name = entryName(rawName, info);
    result.entry = name;
    QString refusal = info.size_filename > MaxNameLength ? QStringLiteral("Name zu lang") : UnsafeEntryReason(name);
    if (refusal.isEmpty() && isLink(info))
        refusal = QStringLiteral("Verknüpfung");
    if (!refusal.isEmpty()) {
        qWarning().noquote() << "Bilder.zip: Eintrag" << name << "übersprungen:" << refusal;
        result.skipped << name;
        return true;
    }
    if (name.endsWith(u'/')) {
        if (!MakeDirPath(name)) {
            result.kind = ZipResult::WriteFailed;
            return false;
        }
        return true;
    }
    const qsizetype slash = name.lastIndexOf(u'/');
    if (slash > 0 && !MakeDirPath(name.left(slash))) {
        result.kind = ZipResult::WriteFailed;
        return false;
    }
    const QString path = ZipBaseFolder + name;
    if (!insideBase(QFileInfo(path).absolutePath()) || QFileInfo(path).isDir()) {
        result.kind = ZipResult::WriteFailed;
        return false;
    }
    const QByteArray pass = password.toUtf8();
    err = unzOpenCurrentFilePassword(archive, password.isEmpty() ? nullptr : pass.constData());
    if (err != UNZ_OK) {
        result.kind = ZipResult::Damaged;
        result.error = err;
        return false;
    }
    // Written beside the target and moved into place only when the whole entry checked out, so a wrong
    // password or a damaged entry leaves nothing behind (and an existing link is replaced, not followed).
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        unzCloseCurrentFile(archive);
        result.kind = ZipResult::WriteFailed;
        return false;
    }
    std::vector<char> buffer(ReadBufferSize);
    for (;;) {
        const int n = unzReadCurrentFile(archive, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            unzCloseCurrentFile(archive);
            out.cancelWriting();
            result.kind = dataErrorKind(info);
            result.error = n;
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.data(), n) != n) {
            unzCloseCurrentFile(archive);
            out.cancelWriting();
            result.kind = ZipResult::WriteFailed;
            return false;
        }
    }
    err = unzCloseCurrentFile(archive);
    if (err != UNZ_OK) {
        out.cancelWriting();
        result.kind = dataErrorKind(info);
        result.error = err;
        return false;
    }
    if (!out.commit()) {
        result.kind = ZipResult::WriteFailed;
        return false;
    }
    logEntry(uninstall_log::FileSection, ZipFileCounter, path);
    SetFileDate(path, info.tmu_date);
    ++result.files;
    return true;
}

void ExtractAllEntries(unzFile archive, const QString& password, ZipResult& result) {
    unz_global_info64 global{};
    int err = unzGetGlobalInfo64(archive, &global);
    if (err != UNZ_OK) {
        result.kind = ZipResult::Damaged;
        result.error = err;
        return;
    }
    if (global.number_entry == 0)
        return;
    err = unzGoToFirstFile(archive);
    for (ZPOS64_T i = 0; err == UNZ_OK && i < global.number_entry; ++i) {
        if (!ExtractCurrentEntry(archive, password, result))
            return;
        err = unzGoToNextFile(archive);
    }
    if (err != UNZ_OK && err != UNZ_END_OF_LIST_OF_FILE) {
        result.kind = ZipResult::Damaged;
        result.error = err;
    }
}

} // namespace

QString UnsafeEntryReason(const QString& name) {
    const QString n = QString(name).replace(u'\\', u'/');
    if (n.isEmpty())
        return QStringLiteral("leerer Name");
    if (n.startsWith(u'/'))
        return QStringLiteral("absoluter Pfad");
    if (n.size() >= 2 && n.at(1) == u':' && n.at(0).isLetter())
        return QStringLiteral("Laufwerksangabe");
    if (n.split(u'/').contains(QStringLiteral("..")))
        return QStringLiteral("\"..\" im Pfad");
    return {};
}

ZipResult ExtractZipToFolder(const QString& archive, const QString& folder, const QString& password,
                             const QString& logPath, int& fileCounter, int& dirCounter) {
    ZipResult result;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip) {
        result.kind = ZipResult::CannotOpen;
        return result;
    }
    ZipDirCounter = dirCounter;
    ZipFileCounter = fileCounter;
    ZipLogName = logPath;
    ZipBaseFolder = WithSlash(folder);
    QDir::setCurrent(folder);
    ExtractAllEntries(zip, password, result);
    unzClose(zip);
    fileCounter = ZipFileCounter;
    dirCounter = ZipDirCounter;
    ZipLogName.clear();
    return result;
}

} // namespace setup
