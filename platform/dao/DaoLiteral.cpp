/*
 * Compares a criteria literal with stored values without regard to case. The constructor prepares
 * the literal's UTF-8 bytes, its case-folded text and the folded parts between '*'; equals() and
 * likes() take a byte-wise path when literal and value are both ASCII text, and otherwise fold the
 * value's text form and compare it with the folded literal. textOf() gives that text form, and
 * dateKey() and dateKeyUtf8() reorder a dotted date so that it sorts by year, month, day.
 */
#include "platform/dao/DaoLiteral.h"

#include <cstring>

namespace dao {

namespace {

bool isAscii(const char* text, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        // A byte at or above 0x80 belongs to a multi-byte UTF-8 character, which needs full case
        // folding.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Like on ASCII texts whose case has been ignored letter by letter: `pattern` with "*" for any run.
bool asciiLike(const char* text, qsizetype length, const QByteArray& pattern) {
    // The usual greedy match with one backtracking point (the last "*").
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    const qsizetype n = pattern.size();
    // Pattern "a*c" on "abxc": after 'a', the '*' marks t = 1; 'c' fails at b and at x, each
    // failure retrying one character later, until c matches the last character and p reaches the
    // end.
    while (t < length) {
        if (p < n && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < n && asciiLower(pattern[p]) == asciiLower(text[t])) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Trailing '*' match an empty run, so "ab*" accepts "ab".
    while (p < n && pattern[p] == '*')
        ++p;
    return p == n;
}

bool foldedLike(const QString& text, const QStringList& parts) {
    // Without '*' there is one part, and the text must equal it.
    if (parts.size() == 1)
        return text == parts[0];
    if (!text.startsWith(parts.first()))
        return false;
    qsizetype at = parts.first().size();
    // endFrom keeps the first and last parts from overlapping: "ab*bd" on "abd" gives at 2 and
    // endFrom 1, so no match. Middle parts are then found left to right between them.
    const qsizetype endFrom = text.size() - parts.last().size();
    if (endFrom < at || !text.endsWith(parts.last()))
        return false;
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const qsizetype found = text.indexOf(parts[i], at);
        if (found < 0 || found + parts[i].size() > endFrom)
            return false;
        at = found + parts[i].size();
    }
    return true;
}

} // namespace

DaoLiteral::DaoLiteral(const QString& text)
    : m_text(text), m_utf8(text.toUtf8()), m_folded(text.toCaseFolded()),
      m_ascii(isAscii(m_utf8.constData(), m_utf8.size())), m_likeParts(m_folded.split(QLatin1Char('*'))) {}

bool DaoLiteral::equals(const Value& value) const {
    if (value.kind == Value::Text && m_ascii && isAscii(value.text, value.length)) {
        // ASCII lowering is enough only when both sides are ASCII, and then equal byte lengths are
        // required.
        if (value.length != m_utf8.size())
            return false;
        for (int i = 0; i < value.length; ++i) {
            if (asciiLower(value.text[i]) != asciiLower(m_utf8[i]))
                return false;
        }
        return true;
    }
    // Integers and reals compare by their text form, and a Null compares as the empty text.
    return textOf(value).toCaseFolded() == m_folded;
}

bool DaoLiteral::likes(const Value& value) const {
    // The ASCII path matches against the unfolded UTF-8 literal, lowering each letter as it goes.
    if (value.kind == Value::Text && m_ascii && isAscii(value.text, value.length))
        return asciiLike(value.text, value.length, m_utf8);
    return foldedLike(textOf(value).toCaseFolded(), m_likeParts);
}

bool DaoLiteral::comparesAsAscii() const {
    // False also when the folded literal holds 's' or 'k': case folding maps some non-ASCII
    // characters, such as the long s and the Kelvin sign, to these letters.
    return m_ascii && !m_folded.contains(QLatin1Char('s')) && !m_folded.contains(QLatin1Char('k'));
}

QString textOf(const Value& value) {
    switch (value.kind) {
    case Value::Integer:
        return QString::number(value.integer);
    case Value::Real:
        return QString::number(value.real);
    case Value::Text:
        return QString::fromUtf8(value.text, value.length);
    default:
        return {};
    }
}

QString dateKey(QStringView date) {
    // "24.12.2023" gives "20231224", "12.2023" gives "202312", and a text without a dot stays as
    // it is; anything after the second dot, further dots included, leads the key.
    const qsizetype first = date.indexOf(u'.');
    if (first < 0)
        return date.toString();
    const QStringView day = date.left(first);
    const qsizetype second = date.indexOf(u'.', first + 1);
    QString key;
    key.reserve(date.size());
    if (second < 0) {
        key.append(date.mid(first + 1));
    } else {
        key.append(date.mid(second + 1));
        key.append(date.mid(first + 1, second - first - 1));
    }
    key.append(day);
    return key;
}

// Byte form of dateKey() that returns the number of bytes written; `key` needs room for `length`
// bytes, since the dots are dropped and the result is never longer.
int dateKeyUtf8(const char* date, int length, char* key) {
    const char* end = date + length;
    const char* first = static_cast<const char*>(std::memchr(date, '.', std::size_t(length)));
    if (!first) {
        std::memcpy(key, date, std::size_t(length));
        return length;
    }
    const char* second = static_cast<const char*>(std::memchr(first + 1, '.', std::size_t(end - first - 1)));
    char* out = key;
    const auto put = [&out](const char* from, const char* to) {
        std::memcpy(out, from, std::size_t(to - from));
        out += to - from;
    };
    if (second) {
        put(second + 1, end);
        put(first + 1, second);
    } else {
        put(first + 1, end);
    }
    put(date, first);
    return int(out - key);
}

} // namespace dao
