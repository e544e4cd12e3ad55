/*
 * Copies a file into an output device, expanding it on the way when it carries the SZDD header
 * with mode "A". ByteSource and ByteSink buffer the devices in 64 KiB blocks, and expand runs the
 * LZSS loop over a 4096-byte ring window.
 */
#include "setup/SzddDecoder.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>

namespace setup {
namespace {

constexpr qint64 HeaderSize = 14;
constexpr int WindowSize = 4096;
// Writing into the window starts 16 bytes before its end, at position 4080, and wraps around
// through a mask.
constexpr int WindowStart = WindowSize - 16;

// Reads the input in blocks; `next` gives one byte or -1 at the end.
class ByteSource {
public:
    explicit ByteSource(QIODevice& in) : m_in(in) {}
    int next() {
        if (m_pos == m_size) {
            m_size = m_in.read(m_buffer.data(), qint64(m_buffer.size()));
            m_pos = 0;
            // At the end of the input, or on a read error, the size goes back to zero, so each
            // later call reads again and gives -1.
            if (m_size <= 0) {
                m_size = 0;
                return -1;
            }
        }
        return static_cast<unsigned char>(m_buffer[size_t(m_pos++)]);
    }

private:
    QIODevice& m_in;
    std::array<char, 65536> m_buffer{};
    qint64 m_pos = 0;
    qint64 m_size = 0;
};

// Collects output in blocks; false once the device refused a write.
class ByteSink {
public:
    explicit ByteSink(QIODevice& out) : m_out(out) {}
    bool put(char c) {
        m_buffer[size_t(m_size++)] = c;
        return m_size < qint64(m_buffer.size()) || flush();
    }
    bool flush() {
        const bool ok = m_size == 0 || m_out.write(m_buffer.data(), m_size) == m_size;
        m_size = 0;
        return ok;
    }

private:
    QIODevice& m_out;
    std::array<char, 65536> m_buffer{};
    qint64 m_size = 0;
};

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

bool expand(QIODevice& in, QIODevice& out, quint32 length, QString* error) {
    std::array<unsigned char, WindowSize> window;
    window.fill(' ');
    int pos = WindowStart;
    quint32 written = 0;
    ByteSource source(in);
    ByteSink sink(out);
    const auto output = [&](unsigned char c) {
        window[size_t(pos)] = c;
        pos = (pos + 1) & (WindowSize - 1);
        ++written;
        return sink.put(char(c));
    };
    while (written < length) {
        const int control = source.next();
        if (control < 0)
            break;
        // The bits of the control byte are taken lowest first; a set bit means one literal byte,
        // and a clear bit means a two-byte reference into the window.
        for (int bit = 0; bit < 8 && written < length; ++bit) {
            if (control & (1 << bit)) {
                const int c = source.next();
                if (c < 0)
                    return fail(error, QStringLiteral("truncated"));
                if (!output(static_cast<unsigned char>(c)))
                    return fail(error, QStringLiteral("write failed"));
            } else {
                const int lo = source.next();
                const int hi = source.next();
                if (lo < 0 || hi < 0)
                    return fail(error, QStringLiteral("truncated"));
                // The position has 12 bits: the first byte plus the high nibble of the second. The
                // low nibble plus 3 gives the length, from 3 to 18. Example: 0x34, 0x52 gives
                // position 0x534 and 5 bytes.
                int from = lo | ((hi & 0xF0) << 4);
                const int count = (hi & 0x0F) + 3;
                for (int k = 0; k < count && written < length; ++k) {
                    // Each copied byte goes back into the window, so a reference may overlap the
                    // bytes it is writing and repeat them.
                    if (!output(window[size_t(from)]))
                        return fail(error, QStringLiteral("write failed"));
                    from = (from + 1) & (WindowSize - 1);
                }
            }
        }
    }
    if (!sink.flush())
        return fail(error, QStringLiteral("write failed"));
    // Input that ends between control bytes, before the stated length is reached, leaves the loop
    // early and is reported here.
    if (written != length)
        return fail(error, QStringLiteral("truncated"));
    return true;
}

} // namespace

bool IsSzdd(const QByteArray& data) {
    return data.size() >= 8 && std::memcmp(data.constData(), SzddMagic, 8) == 0;
}

bool ExpandFile(const QString& source, QIODevice& out, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, in.errorString());
    const QByteArray header = in.peek(HeaderSize);
    if (header.size() == HeaderSize && IsSzdd(header) && header.at(8) == 'A') {
        in.seek(HeaderSize);
        quint32 length = 0;
        // Bytes 10 to 13 hold the expanded length, least significant first: 00 10 00 00 gives
        // 4096.
        for (int i = 0; i < 4; ++i)
            length |= quint32(static_cast<unsigned char>(header.at(10 + i))) << (8 * i);
        return expand(in, out, length, error);
    }
    // Peek left the read position at the start, so a file that is not expanded, including one with
    // a short header or another mode, is copied from its first byte.
    std::array<char, 65536> buffer;
    for (;;) {
        const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
        if (n < 0)
            return fail(error, in.errorString());
        if (n == 0)
            return true;
        if (out.write(buffer.data(), n) != n)
            return fail(error, QStringLiteral("write failed"));
    }
}

} // namespace setup
