#include "store/Passwords.h"

#include "platform/dao/CDaoException.h"

#include <QFile>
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

bool LoadPasswords(const QString& keyFilePath) {
    QFile file(keyFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    std::array<QString, 5> read;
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
    for (const QString& value : read) {
        if (value.isEmpty())
            return false;
    }
    passwords() = read;
    return true;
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
    QByteArray text = "# Kennwoerter der Datenbanken dieser Installation; nur fuer den Eigentuemer lesbar.\n"
                      "[Kennwoerter]\n";
    for (size_t i = 0; i < kKeys.size(); ++i)
        text += QByteArray(kKeys[i]) + '=' + passwords()[i].toUtf8() + '\n';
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
