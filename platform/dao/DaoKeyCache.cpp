#include "platform/dao/DaoKeyCache.h"

#include <QCryptographicHash>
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

QByteArray DaoKeyCache::pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    QByteArray result;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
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

} // namespace dao
