/*
 * Turns bytes from outside files into QString. decodeOutsideText picks UTF-16 by its byte-order
 * mark, else UTF-8 when the whole buffer decodes cleanly, else Windows-1252 byte by byte through
 * kHigh1252; decodeCodePage falls back the same way for names iconv cannot open. firstInvalidUtf8
 * and looksBinary let callers judge bytes and decoded text.
 */
#include "platform/dbload/OutsideText.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>

namespace dbload {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five bytes it leaves undefined keep
// their C1 control code, as Windows itself does.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isWindows1252(const QByteArray& name) {
    // An empty name counts as Windows-1252, so decodeCodePage decodes it without iconv.
    const QByteArray upper = name.toUpper();
    return upper.isEmpty() || upper == "CP1252" || upper == "WINDOWS-1252" || upper == "1252";
}

} // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    // One byte gives one UTF-16 unit, so the string is sized up front: bytes 0x80 to 0x9F take
    // kHigh1252 at byte minus 0x80, others their own value.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? QChar(kHigh1252[byte - 0x80]) : QChar(byte);
    }
    return text;
}

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

qsizetype firstInvalidUtf8(const QByteArray& bytes, qsizetype* sequences) {
    qsizetype first = -1;
    qsizetype valid = 0;
    const auto at = [&bytes](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0; };
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 lead = at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in.
        int length = 0;
        quint8 low = 0x80;
        quint8 high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The narrowed second-byte ranges reject overlong forms after E0 and F0, surrogates
            // after ED and values above U+10FFFF after F4.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // at gives 0 past the end, failing every range check; leads 0x80 to 0xC1 and above 0xF4
        // keep length 0 and fail too.
        bool ok = length > 0 && at(i + 1) >= low && at(i + 1) <= high && i + length <= bytes.size();
        for (int k = 2; ok && k < length; ++k)
            ok = at(i + k) >= 0x80 && at(i + k) <= 0xBF;
        if (ok) {
            ++valid;
            i += length;
            continue;
        }
        if (first < 0)
            first = i;
        // Only the bad byte is skipped, so a valid sequence right after it still counts: "a", C3
        // A4, FF gives first 3 and one sequence.
        ++i;
    }
    if (sequences)
        *sequences = valid;
    return first;
}

bool hasUtf16ByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff");
}

QString decodeOutsideText(const QByteArray& bytes) {
    if (hasUtf16ByteOrderMark(bytes)) {
        QStringDecoder utf16(bytes.startsWith("\xff\xfe") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        QString text = utf16.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid byte sends the whole buffer to Windows-1252, not just that byte.
    if (utf8.hasError())
        return decodeWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool looksBinary(const QString& text) {
    qsizetype controls = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return true;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A) || (u >= 0x7F && u < 0xA0))
            ++controls;
    }
    // More than one in twenty: 6 controls in 100 characters gives 120 > 100, binary; 5 gives 100,
    // not; empty text never is.
    return controls * 20 > text.size();
}

QString decodeCodePage(const QByteArray& bytes, const QByteArray& codePage) {
    if (isWindows1252(codePage))
        return decodeWindows1252(bytes);
    const QByteArray upper = codePage.toUpper();
    if (upper == "UTF-8" || upper == "UTF8")
        return QString::fromUtf8(bytes);
    // Converting to UTF-16LE lets the output be appended as char16_t; a name iconv does not know
    // falls back to Windows-1252.
    iconv_t converter = iconv_open("UTF-16LE", codePage.constData());
    if (converter == iconv_t(-1))
        return decodeWindows1252(bytes);
    QString text;
    char16_t buffer[512];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(converter, &in, &inLeft, &out, &outLeft);
        text += QStringView(buffer, qsizetype((sizeof buffer - outLeft) / sizeof(char16_t)));
        // E2BIG only means the buffer is full, so the loop goes on after appending it; any other
        // failure skips one input byte.
        if (rc == size_t(-1) && errno != E2BIG) {
            // An undefined or cut-off byte: mark it and go on with the next one.
            text += QChar(QChar::ReplacementCharacter);
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return text;
}

} // namespace dbload
