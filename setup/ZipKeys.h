#pragma once

#include <QByteArray>

#include <cstdint>

// The keys of the traditional zip encryption ("ZipCrypto"): three 32-bit values stirred by the password and
// then by every plain byte. Decrypting and encrypting use the same stream of key bytes.
class ZipKeys {
public:
    explicit ZipKeys(const QByteArray& password);
    unsigned char decrypt(unsigned char cipher);
    unsigned char encrypt(unsigned char plain);

private:
    unsigned char streamByte() const;
    void update(unsigned char plain);

    std::uint32_t m_keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};
