/*
 * Produces SZDD data for the setup's expander tests. The output starts with eight fixed header
 * bytes, the mode 'A', one further byte and the uncompressed length as a 32-bit little-endian
 * number. Groups follow, each a control byte and up to eight items: a set bit stands for one
 * literal byte, a clear bit for a two-byte back-reference. The window advances as data is
 * consumed, literals and matches alike, so each reference points into what the decoder will have
 * seen.
 */
#pragma once

#include <QByteArray>

#include <array>

// Compresses `data` into the "SZDD" format the way the maker's compression tool does: a greedy LZSS over a
// 4096-byte window that starts filled with blanks, writing at position 4080; matches of 3 to 18 bytes.
inline QByteArray SzddCompress(const QByteArray& data) {
    QByteArray out("SZDD\x88\xF0\x27\x33", 8);
    out += 'A';
    out += 'x';
    const quint32 length = quint32(data.size());
    for (int i = 0; i < 4; ++i)
        out += char((length >> (8 * i)) & 0xFF);
    std::array<unsigned char, 4096> window;
    window.fill(' ');
    int pos = 4096 - 16;
    qsizetype i = 0;
    while (i < data.size()) {
        // The control byte's place is reserved first and filled in once the group's items are
        // known.
        const qsizetype controlAt = out.size();
        out += char(0);
        unsigned char control = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            int bestFrom = 0;
            int bestLength = 0;
            for (int from = 0; from < 4096; ++from) {
                // Each candidate is tried on a copy of the window that is written as the match
                // grows, so a match may overlap the bytes it produces itself. For example, a match
                // that starts one place behind pos repeats one byte up to 18 times.
                std::array<unsigned char, 4096> w = window;
                int p = pos;
                int f = from;
                int n = 0;
                while (n < 18 && i + n < data.size() && w[size_t(f)] == static_cast<unsigned char>(data[i + n])) {
                    w[size_t(p)] = w[size_t(f)];
                    p = (p + 1) & 4095;
                    f = (f + 1) & 4095;
                    ++n;
                }
                if (n > bestLength) {
                    bestLength = n;
                    bestFrom = from;
                }
            }
            if (bestLength >= 3) {
                // The 12-bit offset is split: its low 8 bits go in the first byte, its high 4 bits
                // in the top half of the second, and the length minus 3 in the low half. For
                // example, offset 4080 with length 5 gives bytes 0xF0 and 0xF2.
                out += char(bestFrom & 0xFF);
                out += char(((bestFrom >> 4) & 0xF0) | (bestLength - 3));
                for (int k = 0; k < bestLength; ++k) {
                    window[size_t(pos)] = static_cast<unsigned char>(data[i + k]);
                    pos = (pos + 1) & 4095;
                }
                i += bestLength;
            } else {
                // A literal sets its bit in the control byte; a match leaves the bit clear.
                control |= static_cast<unsigned char>(1 << bit);
                out += data[i];
                window[size_t(pos)] = static_cast<unsigned char>(data[i]);
                pos = (pos + 1) & 4095;
                ++i;
            }
        }
        out[controlAt] = char(control);
    }
    return out;
}
