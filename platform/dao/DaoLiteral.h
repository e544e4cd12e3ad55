#pragma once

#include "platform/dao/DaoBackend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace dao {

// A text of a find criteria as the engine compares it: without regard to case, umlauts included (the
// Unicode case folding of each character), and for Like with "*" standing for any run of characters.
// The program's own evaluation of a criteria and the functions the SQLite back end evaluates inside
// the database both compare through this class, so that both give the same answer for every value.
class DaoLiteral {
public:
    DaoLiteral() = default;
    explicit DaoLiteral(const QString& text);

    const QString& text() const { return m_text; }
    // The text as UTF-8, as written.
    const QByteArray& utf8() const { return m_utf8; }

    // Whether `value` (not Null) is this text without regard to case.
    bool equals(const Value& value) const;
    // Whether `value` (not Null) matches this text as a Like pattern.
    bool likes(const Value& value) const;

    // Whether a byte comparison that ignores the case of the letters A to Z only (SQLite's NOCASE)
    // gives the same answer as equals() for every text value: the text is ASCII, and its folded form
    // holds no letter that a character beyond ASCII folds to as well ("ſ" folds to "s", the Kelvin
    // sign to "k").
    bool comparesAsAscii() const;

private:
    QString m_text;
    QByteArray m_utf8;
    QString m_folded;
    bool m_ascii = true;
    QStringList m_likeParts; // the folded pattern cut at "*"
};

// The text of a value as the engine compares it: numbers in their plain form, Null as the empty text.
QString textOf(const Value& value);

// The comparison key of a date D.M.Y: the year part, the month part and the day part joined, no zeros
// added. The parts are cut at the first "." and the next one after it; a text without "." is its own
// key, an empty date gives an empty key.
QString dateKey(QStringView date);
// The same on UTF-8 bytes (the "." never occurs inside a longer character): the key of `length`
// bytes at `date` is written to `key`, which holds at least `length` bytes; returns the key's length.
int dateKeyUtf8(const char* date, int length, char* key);

} // namespace dao
