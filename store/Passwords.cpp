#include "store/Passwords.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoKeyCache.h"
#include "platform/system/KeyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>

namespace store {

namespace {

constexpr std::array<const char*, 5> kKeys = {keyfile::YearBookKey, keyfile::AuthorityBookKey, keyfile::CustomerBookKey,
                                              keyfile::LayoutKey, keyfile::CatalogueKey};

std::array<QString, 5>& passwords() {
    static std::array<QString, 5> values;
    return values;
}

using Values = std::array<QString, 5>;

// The values of a key file, by role; empty where the file names none. False when it cannot be read.
bool readKeyFile(const QString& keyFilePath, Values& read) {
    keyfile::Entries entries;
    if (!keyfile::Read(keyFilePath, entries))
        return false;
    for (size_t i = 0; i < kKeys.size(); ++i)
        read[i] = keyfile::Value(entries, QLatin1String(kKeys[i]));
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

// The file of the data folder that each of its roles always has.
QString roleFileName(PasswordRole role) {
    switch (role) {
    case PasswordRole::YearBook:
        return QStringLiteral("eigentum.mdb");
    case PasswordRole::AuthorityBook:
        return QStringLiteral("Adresse_Behörde.MDB");
    case PasswordRole::CustomerBook:
        return QStringLiteral("Adresse_Kunde.MDB");
    case PasswordRole::Layout:
        return QStringLiteral("p1.mdb");
    case PasswordRole::Catalogue:
    case PasswordRole::None:
        break;
    }
    return {};
}

// The path of that file in `folder` (its name without regard to case); empty when the folder has none.
QString roleFile(const QString& folder, PasswordRole role) {
    const QStringList found = QDir(folder).entryList({roleFileName(role)}, QDir::Files);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

enum class Opening { Opens, Refused, NoBook };

// Whether `path` opens with `password`; NoBook when it fails for another reason than its key (an empty file,
// a file that is no database of this program).
Opening openingWith(const QString& path, const QString& password) {
    try {
        CDaoDatabase database;
        database.Open(path, false, true, QStringLiteral(";PWD=") + password);
        database.Close();
        return Opening::Opens;
    } catch (const CDaoException& e) {
        return e.GetErrorCode() == dao::ErrWrongPassword ? Opening::Refused : Opening::NoBook;
    }
}

bool opensWith(const QString& path, const QString& password) {
    return !password.isEmpty() && openingWith(path, password) == Opening::Opens;
}

// Whether the data folder's files open with `values`: no file of the folder that exists refuses its role's
// value, and with `proven` at least one opens. A key file that its folder's files refuse is never taken or
// written.
bool fitsFolder(const QString& folder, const Values& values, bool proven = false) {
    bool opened = false;
    for (const PasswordRole role : DataFolderRoles()) {
        const QString file = roleFile(folder, role);
        if (file.isEmpty())
            continue;
        switch (openingWith(file, values[size_t(role)])) {
        case Opening::Refused:
            return false;
        case Opening::Opens:
            opened = true;
            break;
        case Opening::NoBook:
            break;
        }
    }
    return opened || !proven;
}

// Takes `values` as the data folder's passwords and writes them into its key file.
DataKeyState takeAndWrite(const QString& dataFolder, const Values& values) {
    take(values, DataFolderRoles());
    return WriteKeyFile(DataKeyFilePath(dataFolder), DataFolderRoles()) ? DataKeyState::Written
                                                                        : DataKeyState::NotWritten;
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
    const Values& older = programFolderDataValues();
    const bool olderKnown = hasAll(older, DataFolderRoles());
    if (QFileInfo::exists(keyFile)) {
        Values read;
        if (readKeyFile(keyFile, read) && hasAll(read, DataFolderRoles())) {
            take(read, DataFolderRoles());
            return DataKeyState::Loaded;
        }
        // A key file that a crash left empty or that was damaged: the program folder's key file of an
        // older installation may still hold the passwords the folder's files open with.
        if (olderKnown && fitsFolder(dataFolder, older, true))
            return takeAndWrite(dataFolder, older);
        clear();
        return DataKeyState::Incomplete;
    }
    // The books of an installation made before the data folder had a key file of its own were keyed with
    // the program folder's values: they go into the data folder now, where they travel with the books.
    if (olderKnown && fitsFolder(dataFolder, older))
        return takeAndWrite(dataFolder, older);
    // Such a data folder moved onto a newer installation: the dealer copies the old program folder's key
    // file into it.
    const QStringList copied =
        QDir(dataFolder).entryList({QLatin1String(ProgramKeyFileName)}, QDir::Files | QDir::Readable);
    if (!copied.isEmpty()) {
        const DataKeyState taken = TakeDataKeyFile(dataFolder, QDir(dataFolder).filePath(copied.first()));
        if (taken == DataKeyState::Written || taken == DataKeyState::NotWritten)
            return taken;
    }
    clear();
    return DataKeyState::Missing;
}

DataKeyState TakeDataKeyFile(const QString& dataFolder, const QString& keyFilePath) {
    Values read;
    if (!readKeyFile(keyFilePath, read) || !hasAll(read, DataFolderRoles()))
        return DataKeyState::Incomplete;
    if (!fitsFolder(dataFolder, read))
        return DataKeyState::NotFitting;
    return takeAndWrite(dataFolder, read);
}

void OpenKeyed(CDaoDatabase& database, const QString& path, bool exclusive, bool readOnly, PasswordRole role) {
    RequirePassword(role, path);
    try {
        database.Open(path, exclusive, readOnly, ConnectText(role));
    } catch (const CDaoException& e) {
        if (e.GetErrorCode() == dao::ErrWrongPassword && IsDataFolderRole(role)) {
            // A damaged first page refuses every key as well; when a later page proves the folder's key
            // right, or the salt is no salt the engine draws, the file is not another folder's but damaged.
            // Otherwise neither can be told: a salt overwritten with other bytes leaves every page as
            // unreadable as another folder's key does, and the message says both.
            if (dao::DaoKeyCache::keyFitsSecondPage(path, Password(role)) || dao::DaoKeyCache::saltOverwritten(path))
                CDaoException::Throw(dao::ErrDamaged, path);
            CDaoException::Throw(ErrForeignDataKey, path, QLatin1String(DataKeyFileName));
        }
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
    keyfile::Entries entries;
    for (const PasswordRole role : roles)
        entries.append({QLatin1String(kKeys[size_t(role)]), passwords()[size_t(role)]});
    return keyfile::Write(keyFilePath, entries);
}

PasswordRole DataFolderFileRole(const QString& fileName) {
    if (!fileName.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        return PasswordRole::None;
    for (const PasswordRole role : {PasswordRole::AuthorityBook, PasswordRole::CustomerBook, PasswordRole::Layout}) {
        if (fileName.compare(roleFileName(role), Qt::CaseInsensitive) == 0)
            return role;
    }
    return PasswordRole::YearBook;
}

bool RekeyDataFolderFiles(const QString& folder, const QStringList& fileNames, const QString& fromKeyFile,
                          const QString& toKeyFile, QString* failed) {
    Values from;
    Values to;
    if (!readKeyFile(fromKeyFile, from) || !hasAll(from, DataFolderRoles()) || !readKeyFile(toKeyFile, to) ||
        !hasAll(to, DataFolderRoles()))
        return true;
    for (const QString& name : fileNames) {
        const PasswordRole role = DataFolderFileRole(name);
        if (role == PasswordRole::None || from[size_t(role)] == to[size_t(role)])
            continue;
        const QString path = QDir(folder).filePath(name);
        if (!opensWith(path, from[size_t(role)]))
            continue;
        try {
            CDaoDatabase database;
            database.Open(path, true, false, QStringLiteral(";pwd=") + from[size_t(role)]);
            database.SetPassword(from[size_t(role)], to[size_t(role)]);
            database.Close();
        } catch (const CDaoException&) {
            if (failed)
                *failed = path;
            return false;
        }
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
