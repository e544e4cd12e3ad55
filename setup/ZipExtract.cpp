#include "setup/ZipExtract.h"

#include "setup/MediumPaths.h"
#include "setup/ZipKeys.h"
#include "setup/common/UninstallLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <sys/stat.h>
#include <unzip.h>
#include <zlib.h>

#include <cstdint>
#include <optional>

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
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        // Logged before it is made, so that a run stopped right after leaves no folder the log does not know.
        logEntry(uninstall_log::DirSection, ZipDirCounter, path);
        if (!QDir().mkdir(path))
            return false;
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

// Data that does not inflate or check out once the password has passed the header check is damaged: a
// wrong password shows at the header already.
ZipResult::Kind dataErrorKind(const unz_file_info64&) {
    return ZipResult::Damaged;
}

// Reads the current entry as stored, decrypts and inflates it, and checks its length and checksum.
class EntryReader {
public:
    EntryReader(unzFile archive, const unz_file_info64& info, int method)
        : m_archive(archive), m_info(info), m_method(method) {}

    ZipResult::Kind copyTo(QIODevice& out, const QString& password) {
        const bool encrypted = m_info.flag & 1u;
        if (m_method != 0 && m_method != Z_DEFLATED)
            return ZipResult::Damaged;
        std::optional<ZipKeys> keys;
        if (encrypted) {
            if (password.isEmpty())
                return ZipResult::BadPassword;
            keys.emplace(password.toUtf8());
            unsigned char header[12];
            if (unzReadCurrentFile(m_archive, header, sizeof header) != int(sizeof header))
                return ZipResult::Damaged;
            for (unsigned char& c : header)
                c = keys->decrypt(c);
            // The last header byte repeats the checksum's (or, with a data descriptor, the time's) high byte.
            const unsigned check = (m_info.flag & 8u) ? (m_info.dosDate >> 8) & 0xFFu : (m_info.crc >> 24) & 0xFFu;
            if (header[11] != check)
                return ZipResult::BadPassword;
        }
        z_stream stream{};
        if (m_method == Z_DEFLATED && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return ZipResult::Damaged;
        const ZipResult::Kind kind = pump(out, keys, stream);
        if (m_method == Z_DEFLATED)
            inflateEnd(&stream);
        if (kind != ZipResult::Ok)
            return kind;
        if (m_written != m_info.uncompressed_size || m_crc != m_info.crc)
            return dataErrorKind(m_info);
        return ZipResult::Ok;
    }

private:
    ZipResult::Kind write(QIODevice& out, const char* data, qint64 size) {
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(data), uInt(size));
        m_written += quint64(size);
        if (m_written > m_info.uncompressed_size)
            return dataErrorKind(m_info);
        return out.write(data, size) == size ? ZipResult::Ok : ZipResult::WriteFailed;
    }

    ZipResult::Kind pump(QIODevice& out, std::optional<ZipKeys>& keys, z_stream& stream) {
        std::vector<char> in(ReadBufferSize);
        std::vector<char> plain(ReadBufferSize);
        bool ended = m_method != Z_DEFLATED;
        for (;;) {
            const int n = unzReadCurrentFile(m_archive, in.data(), unsigned(in.size()));
            if (n < 0)
                return ZipResult::Damaged;
            if (n == 0)
                break;
            if (keys) {
                for (int i = 0; i < n; ++i)
                    in[size_t(i)] = char(keys->decrypt(static_cast<unsigned char>(in[size_t(i)])));
            }
            if (m_method != Z_DEFLATED) {
                if (const ZipResult::Kind kind = write(out, in.data(), n); kind != ZipResult::Ok)
                    return kind;
                continue;
            }
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = uInt(n);
            while (!ended) {
                stream.next_out = reinterpret_cast<Bytef*>(plain.data());
                stream.avail_out = uInt(plain.size());
                const int z = inflate(&stream, Z_NO_FLUSH);
                if (z != Z_OK && z != Z_STREAM_END && z != Z_BUF_ERROR)
                    return dataErrorKind(m_info);
                const qint64 produced = qint64(plain.size()) - qint64(stream.avail_out);
                if (produced > 0) {
                    if (const ZipResult::Kind kind = write(out, plain.data(), produced); kind != ZipResult::Ok)
                        return kind;
                }
                if (z == Z_STREAM_END)
                    ended = true;
                // More output comes only with more input once the output buffer was not filled.
                else if (stream.avail_out != 0 || (z == Z_BUF_ERROR && produced == 0))
                    break;
            }
        }
        return ended ? ZipResult::Ok : dataErrorKind(m_info);
    }

    unzFile m_archive;
    const unz_file_info64& m_info;
    int m_method;
    quint64 m_written = 0;
    uLong m_crc = crc32(0L, Z_NULL, 0);
};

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
    int method = 0;
    int level = 0;
    // Read as stored: the archive may be encrypted, which this reader decrypts itself.
    err = unzOpenCurrentFile2(archive, &method, &level, 1);
    if (err != UNZ_OK) {
        // A damaged entry costs only itself: the walk goes on with the next one.
        result.kind = ZipResult::Damaged;
        result.error = err;
        result.damaged << name;
        return true;
    }
    // Written beside the target and moved into place only when the whole entry checked out, so a wrong
    // password or a damaged entry leaves nothing behind.
    // A link in the entry's place is replaced by the entry, never written through.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    QSaveFile out(path);
    EntryReader reader(archive, info, method);
    const ZipResult::Kind kind = out.open(QIODevice::WriteOnly) ? reader.copyTo(out, password) : ZipResult::WriteFailed;
    unzCloseCurrentFile(archive);
    if (kind != ZipResult::Ok) {
        out.cancelWriting();
        result.kind = kind;
        if (kind != ZipResult::Damaged)
            return false;
        result.damaged << name;
        return true;
    }
    if (!out.commit()) {
        result.kind = ZipResult::WriteFailed;
        return false;
    }
    logEntry(uninstall_log::FileSection, ZipFileCounter, path);
    if (!ZipLogName.isEmpty())
        uninstall_log::WriteContent(ZipLogName, ZipFileCounter, path);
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
    ZipBaseFolder = WithSlash(QFileInfo(folder).absoluteFilePath());
    QDir::setCurrent(folder);
    ExtractAllEntries(zip, password, result);
    unzClose(zip);
    fileCounter = ZipFileCounter;
    dirCounter = ZipDirCounter;
    ZipLogName.clear();
    return result;
}

} // namespace setup
