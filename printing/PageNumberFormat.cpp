/*
 * Fills "%d" placeholders and "%%" from a page format, one character at a time.
 */
#include "printing/PageNumberFormat.h"

namespace printing {

QString FormatPageOf(const QString& format, int page, int count) {
    const int numbers[] = {page, count};
    int used = 0;
    QString out;
    out.reserve(format.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A lone "%" at the very end is copied as it is.
        if (c == u'%' && i + 1 < format.size()) {
            const QChar next = format[i + 1];
            if (next == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            // With "Seite %d von %d (%d)", page 2 and count 5, this gives "Seite 2 von 5 (%d)".
            if (next == u'd' && used < 2) {
                out += QString::number(numbers[used++]);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace printing
