#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace dao {

// Turns a database password into the raw cipher key the files are keyed with. The key derivation
// (PBKDF2 with HMAC-SHA256) is slow on purpose, so each password is derived once per process and the
// key kept in memory; opening a file then costs no derivation at all.
class DaoKeyCache {
public:
    // The 32-byte key of `password` as the SQL key text x'<64 hex digits>'.
    static QByteArray rawKeyText(const QString& password);
    // PBKDF2-HMAC-SHA256 (exposed for the tests).
    static QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations, int length,
                             QCryptographicHash::Algorithm hash = QCryptographicHash::Sha256);
    // Whether the file's second page carries the authentication code that `password` gives it. The first
    // page alone cannot tell a wrong key from a damaged page (both fail to open); a second page that
    // authenticates under the key proves the key right, so the file is damaged rather than keyed otherwise.
    static bool keyFitsSecondPage(const QString& path, const QString& password);
    // Whether the file's salt (its first 16 bytes, which every page's authentication code depends on) is
    // one byte repeated, zeros say: the engine draws it at random, so such a file was overwritten there.
    static bool saltOverwritten(const QString& path);
};

} // namespace dao
