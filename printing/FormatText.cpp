/*
 * Walks the format once, copying each character and replacing a conversion with the next argument
 * in order. The counter next moves only when a conversion is used, so an argument that does not
 * fit its conversion stays for the next one that does.
 */
#include "printing/FormatText.h"

namespace printing {

QString FormatText(const QString& format, const std::vector<FormatArg>& args) {
    QString out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A '%' at the very end is copied.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Flags and width, then the conversion.
        qsizetype j = i + 1;
        bool left = false;
        bool zeros = false;
        // The flags may come in any order and repeat.
        for (; j < format.size() && (format[j] == u'-' || format[j] == u'0'); ++j)
            (format[j] == u'-' ? left : zeros) = true;
        int width = 0;
        // Reading stops once the width reaches 1000, so a digit after that becomes the
        // "conversion" and the whole sequence stays literal.
        for (; j < format.size() && format[j].isDigit() && width < 1000; ++j)
            width = width * 10 + format[j].digitValue();
        const QChar conversion = j < format.size() ? format[j] : QChar();
        const bool number = conversion == u'd' && next < args.size() && std::holds_alternative<long long>(args[next]);
        const bool text = conversion == u's' && next < args.size() && std::holds_alternative<QString>(args[next]);
        if (!number && !text) {
            // Only the '%' is copied. The flags, width and letter that follow are copied one by
            // one on the next passes.
            out += c;
            continue;
        }
        QString value;
        if (number) {
            const long long n = std::get<long long>(args[next]);
            value = QString::number(n);
            // Zeros go after the minus sign: -5 with "%04d" gives "-005". A '-' flag overrides
            // '0'.
            if (zeros && !left && value.size() < width) {
                const bool negative = n < 0;
                value = (negative ? QStringLiteral("-") : QString()) + QString(width - value.size(), u'0') +
                        value.mid(negative ? 1 : 0);
            }
        } else {
            value = std::get<QString>(args[next]);
        }
        ++next;
        if (value.size() < width)
            value = left ? value.leftJustified(width) : value.rightJustified(width);
        out += value;
        // The loop's ++i then steps past the conversion letter.
        i = j;
    }
    return out;
}

} // namespace printing
