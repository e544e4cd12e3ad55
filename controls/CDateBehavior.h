#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// The rules of the date field: the text layout, the reading of its parts, the digits that may stand at
// each place and the correction of any text to a complete date within the range. Every operation works
// on the text it is given, so the field (CDateEdit) reads its own text anew at each call.
//
// Layout (ten characters): positions 0-1 first part, 2 separator, 3-4 second part, 5 separator,
// 6-9 year. With day first the first part is the day and the second the month (31.12.2006);
// otherwise the month comes first (12/31/2006).
class CDateBehavior {
public:
    // Bit of `flags()`: the day stands before the month.
    static constexpr int DayFirst = 0x1000;
    static constexpr int YearPos = 6;
    static constexpr int TextLength = 10;

    // Separator and part order from `locale`: the first character of its date separator ("/" when its
    // short date pattern has none); day first when that pattern names the day before the month.
    explicit CDateBehavior(const QLocale& locale);
    CDateBehavior(QChar separator, bool dayFirst);

    QChar separator() const { return m_separator; }
    bool dayFirst() const { return (m_flags & DayFirst) != 0; }
    int flags() const { return m_flags; }
    int dayPos() const { return dayFirst() ? 0 : 3; }
    int monthPos() const { return dayFirst() ? 3 : 0; }

    // The range: 01.01.1900 to 31.12.9998.
    static constexpr int MinYear = 1900, MinMonth = 1, MinDay = 1;
    static constexpr int MaxYear = 9998, MaxMonth = 12, MaxDay = 31;

    // The parts of `text`, read at their fixed places as atoi reads them; 0 when the text is too short.
    int GetDay(const QString& text) const;
    int GetMonth(const QString& text) const;
    // The text after the last separator (at most 4 characters); 0 when there is no separator or it
    // stands first.
    int GetYear(const QString& text) const;
    // GetYear, but a year below the range becomes the current (local) year and one above it the last year.
    int GetValidYear(const QString& text) const;
    int GetMinMonth(const QString& text) const;
    int GetMaxMonth(const QString& text) const;
    // GetMonth clamped into [GetMinMonth, GetMaxMonth]: the month the day bounds are taken for.
    int ClampedMonth(const QString& text) const;
    int GetMinDay(const QString& text) const;
    int GetMaxDay(const QString& text) const;

    // Whether year, month, day is a real date (no 31 April) between the first and the last date.
    bool IsWithinRange(int year, int month, int day) const;
    // Whether the date of the text's parts is complete and within range.
    bool IsValid(const QString& text) const;
    // "%02d<sep>%02d<sep>%4d" in the part order of the locale.
    QString FormatDate(int year, int month, int day) const;
    // The corrected form of `text`: empty stays empty, a valid date is formatted, a text without any date
    // becomes today's local date, anything else is clamped into a complete date within range.
    QString GetValidText(const QString& text) const;
    // `text` read as one whole date, for a paste: a date in a form the field takes when it is typed (day and
    // month of one or two digits and a year of two or four, in the field's order with its separator) or in
    // ISO form (YYYY-MM-DD) becomes that date as the field writes it. A two-digit year stays as it was
    // typed, with the day and month made two digits (7.3.26 gives 07.03.26), so the date waits for its year
    // as it does when typed. Anything else, a date no calendar has (31.2.2026) or one outside the range
    // included, gives a null text: nothing of it may be read as another date.
    QString PastedDate(const QString& text) const;

    // The digits that may stand at one place of the text.
    struct DigitRange {
        QChar lo;
        QChar hi;
        bool contains(QChar c) const { return c >= lo && c <= hi; }
    };
    // First digit of the part starting at `partPos` (0 or 3).
    DigitRange FirstDigitRange(const QString& text, int partPos) const;
    // Second digit of the part starting at `partPos`, after the first digit `first`.
    DigitRange SecondDigitRange(const QString& text, int partPos, QChar first) const;
    // Year digit `k` (0-3), after the year digits already in the text before it.
    DigitRange YearDigitRange(const QString& text, int k) const;
    // Whether `value` as the part starting at `partPos` still gives a date within range.
    bool PartGivesDate(const QString& text, int partPos, int value) const;

    static int DaysInMonth(int month, int year);
    static bool IsLeapYear(int year);
    // atoi of `text`: leading white space, a sign, then the digits up to the first other character.
    static int Atoi(const QString& text);
    // The character at `pos`, or '0' when the text is shorter.
    static QChar DigitAt(const QString& text, int pos);

private:
    QChar m_separator;
    int m_flags = 0;
};
