#include "store/Passwords.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>

#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

constexpr std::array<const char*, 5> kKeys = {"Jahrbuch", "Behoerden", "Kunden", "Layout", "Katalog"};

std::array<QString, 5>& passwords() {
    static std::array<QString, 5> values;
    return values;
}

} // namespace

namespace {

using Values = std::array<QString, 5>;

// The values of a key file, by role; empty where the file names none. False when it cannot be read.
bool readKeyFile(const QString& keyFilePath, Values& read) {
    QFile file(keyFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            inSection = trimmed.compare(QLatin1String("[Kennwoerter]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        for (size_t i = 0; i < kKeys.size(); ++i) {
            if (key.compare(QLatin1String(kKeys[i]), Qt::CaseInsensitive) == 0)
                read[i] = line.mid(eq + 1).trimmed();
        }
    }
    return true;
}

bool hasAll(const Values& values, const QList<PasswordRole>& roles) {
    for (const PasswordRole role : roles) {
        if (values[size_t(role)].isEmpty())
            return false;
    }
    return true;
}

void take(const Values& values, const QList<PasswordRole>& roles) {
    for (const PasswordRole role : roles)
        passwords()[size_t(role)] = values[size_t(role)];
}

// The data folder's values that an older program folder's key file held (empty when it held none).
Values& programFolderDataValues() {
    static Values values;
    return values;
}

} // namespace

QList<PasswordRole> DataFolderRoles() {
    return {PasswordRole::YearBook, PasswordRole::AuthorityBook, PasswordRole::CustomerBook, PasswordRole::Layout};
}

QList<PasswordRole> ProgramFolderRoles() {
    return {PasswordRole::Catalogue};
}

bool IsDataFolderRole(PasswordRole role) {
    return DataFolderRoles().contains(role);
}

bool LoadPasswords(const QString& keyFilePath) {
    return LoadKeyFile(keyFilePath, DataFolderRoles() + ProgramFolderRoles());
}

bool LoadKeyFile(const QString& keyFilePath, const QList<PasswordRole>& roles) {
    Values read;
    if (!readKeyFile(keyFilePath, read) || !hasAll(read, roles))
        return false;
    take(read, roles);
    return true;
}

bool LoadProgramKeyFile(const QString& keyFilePath) {
    Values read;
    if (!readKeyFile(keyFilePath, read) || !hasAll(read, ProgramFolderRoles())) {
        programFolderDataValues() = Values();
        return false;
    }
    take(read, ProgramFolderRoles());
    Values older;
    if (hasAll(read, DataFolderRoles()))
        older = read;
    programFolderDataValues() = older;
    return true;
}

QString DataKeyFilePath(const QString& dataFolder) {
    const QString folder = dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/');
    return folder + QLatin1String(DataKeyFileName);
}

DataKeyState LoadDataFolderKey(const QString& dataFolder) {
    const QString keyFile = DataKeyFilePath(dataFolder);
    const auto clear = [] { take(Values(), DataFolderRoles()); };
    if (QFileInfo::exists(keyFile)) {
        Values read;
        if (!readKeyFile(keyFile, read) || !hasAll(read, DataFolderRoles())) {
            clear();
            return DataKeyState::Incomplete;
        }
        take(read, DataFolderRoles());
        return DataKeyState::Loaded;
    }
    const Values& older = programFolderDataValues();
    if (!hasAll(older, DataFolderRoles())) {
        clear();
        return DataKeyState::Missing;
    }
    // The books of an installation made before the data folder had a key file of its own were keyed with
    // the program folder's values: they go into the data folder now, where they travel with the books.
    take(older, DataFolderRoles());
    return WriteKeyFile(keyFile, DataFolderRoles()) ? DataKeyState::Written : DataKeyState::NotWritten;
}

void OpenKeyed(CDaoDatabase& database, const QString& path, bool exclusive, bool readOnly, PasswordRole role) {
    RequirePassword(role, path);
    try {
        database.Open(path, exclusive, readOnly, ConnectText(role));
    } catch (const CDaoException& e) {
        if (e.GetErrorCode() == dao::ErrWrongPassword && IsDataFolderRole(role))
            CDaoException::Throw(ErrForeignDataKey, path, QLatin1String(DataKeyFileName));
        throw;
    }
}

bool KeyFileReadableByOthers(const QString& keyFilePath) {
    const QFileDevice::Permissions permissions = QFile::permissions(keyFilePath);
    return QFile::exists(keyFilePath) && (permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) != 0;
}

void RequirePassword(PasswordRole role, const QString& path) {
    if (role != PasswordRole::None && Password(role).isEmpty())
        CDaoException::Throw(ErrPasswordMissing, path);
}

void SetPassword(PasswordRole role, const QString& password) {
    if (role != PasswordRole::None)
        passwords()[size_t(role)] = password;
}

QString Password(PasswordRole role) {
    return role == PasswordRole::None ? QString() : passwords()[size_t(role)];
}

QString ConnectText(PasswordRole role) {
    return role == PasswordRole::None ? QString() : QStringLiteral(";PWD=") + Password(role);
}

bool WriteKeyFile(const QString& keyFilePath) {
    return WriteKeyFile(keyFilePath, DataFolderRoles() + ProgramFolderRoles());
}

bool WriteKeyFile(const QString& keyFilePath, const QList<PasswordRole>& roles) {
    QByteArray text = "# Kennwoerter der Datenbanken dieses Ordners; nur fuer den Eigentuemer lesbar.\n"
                      "[Kennwoerter]\n";
    for (const PasswordRole role : roles)
        text += QByteArray(kKeys[size_t(role)]) + '=' + passwords()[size_t(role)].toUtf8() + '\n';
    // Written beside the target, owner-only from its creation on, then moved into place.
    const QByteArray target = QFile::encodeName(keyFilePath);
    const QByteArray temporary = target + ".neu";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

QString RandomPassword() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString value;
    for (int i = 0; i < 32; ++i)
        value += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return value;
}

} // namespace store
