/*
 * Keeps the three rolling keys of the traditional zip cipher. Each byte is XORed with a key byte
 * taken from the third key, and the plain byte is then fed into all three keys.
 */
#include "setup/ZipKeys.h"

#include <zlib.h>

namespace {

std::uint32_t crcByte(std::uint32_t value, unsigned char byte) {
    static const z_crc_t* table = get_crc_table();
    return std::uint32_t(table[(value ^ byte) & 0xFFu]) ^ (value >> 8);
}

} // namespace

ZipKeys::ZipKeys(const QByteArray& password) {
    for (const char c : password)
        update(static_cast<unsigned char>(c));
}

unsigned char ZipKeys::streamByte() const {
    const std::uint32_t t = (m_keys[2] | 2u) & 0xFFFFu;
    return static_cast<unsigned char>((t * (t ^ 1u)) >> 8);
}

// Encrypt and decrypt both feed in the plain byte, so both sides stay in step only if they start
// from the same password and handle bytes in the same order.
void ZipKeys::update(unsigned char plain) {
    m_keys[0] = crcByte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFFu)) * 134775813u + 1u;
    m_keys[2] = crcByte(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
}

unsigned char ZipKeys::decrypt(unsigned char cipher) {
    const unsigned char plain = cipher ^ streamByte();
    update(plain);
    return plain;
}

unsigned char ZipKeys::encrypt(unsigned char plain) {
    const unsigned char cipher = plain ^ streamByte();
    update(plain);
    return cipher;
}
