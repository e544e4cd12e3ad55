#include "platform/dao/DaoKeyCache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QMutex>

namespace dao {

namespace {
constexpr int kIterations = 20000;
// The salt only makes the keys of this program differ from other uses of the same password; the
// passwords themselves are long random values of the installation.
constexpr const char* kSalt = "Korvalisto Datenbankschluessel v1";
} // namespace

QByteArray DaoKeyCache::pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations, int length,
                               QCryptographicHash::Algorithm hash) {
    QByteArray result;
    QMessageAuthenticationCode mac(hash, password);
    for (quint32 block = 1; result.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        result += t;
    }
    return result.left(length);
}

QByteArray DaoKeyCache::rawKeyText(const QString& password) {
    static QMutex mutex;
    static QHash<QString, QByteArray> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(password);
    if (it != cache.constEnd())
        return *it;
    const QByteArray key = pbkdf2(password.toUtf8(), QByteArray(kSalt), kIterations, 32);
    const QByteArray text = "x'" + key.toHex() + "'";
    cache.insert(password, text);
    return text;
}

bool DaoKeyCache::keyFitsSecondPage(const QString& path, const QString& password) {
    // The engine's page layout: 4096-byte pages, the file's 16-byte salt at the start of the first page,
    // and at the end of every page 48 reserved bytes (the 16-byte IV, then the 20-byte HMAC-SHA1 of the
    // encrypted data with the IV and the page number, little-endian). The HMAC key is derived from the
    // cipher key and the salt with each byte XOR 0x3a, by two rounds of PBKDF2-HMAC-SHA1.
    constexpr int kPage = 4096, kReserve = 48, kIv = 16, kMac = 20, kSaltSize = 16;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 2 * kPage)
        return false;
    const QByteArray fileSalt = file.read(kSaltSize);
    if (fileSalt.size() != kSaltSize || !file.seek(kPage))
        return false;
    const QByteArray page = file.read(kPage);
    if (page.size() != kPage)
        return false;
    QByteArray macSalt = fileSalt;
    for (char& c : macSalt)
        c = char(c ^ 0x3a);
    const QByteArray keyText = rawKeyText(password);
    const QByteArray key = QByteArray::fromHex(keyText.mid(2, keyText.size() - 3));
    const QByteArray macKey = pbkdf2(key, macSalt, 2, 32, QCryptographicHash::Sha1);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha1, macKey);
    mac.addData(page.left(kPage - kReserve + kIv));
    mac.addData(QByteArray("\x02\x00\x00\x00", 4));
    return mac.result() == page.mid(kPage - kReserve + kIv, kMac);
}

bool DaoKeyCache::saltOverwritten(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray salt = file.read(16);
    return salt.size() == 16 && salt.count(salt.at(0)) == 16;
}

} // namespace dao
