/*
 * Implements the date field's rules over a fixed ten-character text. Day and month are read at
 * fixed offsets, and the year is read after the last separator. The bounds chain from year to
 * month to day: GetValidYear feeds the month bounds and ClampedMonth, and those feed GetMinDay and
 * GetMaxDay. The digit-range methods use these bounds to decide keystrokes, while GetValidText and
 * PastedDate turn whole texts into the formatted date. The separator and part order are fixed at
 * construction, and every method reads only the text passed to it.
 */
#include "controls/CDateBehavior.h"

#include "base/Clock.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The range's years as text, so YearDigitRange can compare a typed prefix with their prefixes
// character by character; they must agree with MinYear and MaxYear.
const QString kMinYear = QStringLiteral("1900");
const QString kMaxYear = QStringLiteral("9998");

// Tens digit of a value 0-99 as a character: 12 gives '1', and secondDigit(12) gives '2'.
QChar firstDigit(int value) {
    return QChar(u'0' + (value / 10) % 10);
}
QChar secondDigit(int value) {
    return QChar(u'0' + value % 10);
}

// The pattern without its quoted literal text.
QString unquoted(const QString& pattern) {
    // Each quote flips the state and is itself dropped, so "dd 'de' MMMM" gives "dd  MMMM", and a
    // doubled quote cancels out.
    QString result;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted)
            result += c;
    }
    return result;
}

// The first character of the short date pattern that is neither a field letter nor a blank; "/" when
// there is none.
QChar separatorOf(const QString& pattern) {
    // "dd.MM.yyyy" gives '.', and "M/d/yy" gives '/'; only one character is kept.
    for (QChar c : unquoted(pattern)) {
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return u'/';
}

// Whether the pattern names the day before the month (the first "D" or "M", upper-cased, decides).
bool dayFirstOf(const QString& pattern) {
    // "M/d/yy" meets 'M' first and gives false; "dd.MM.yyyy" gives true; a pattern with neither
    // letter counts as month first.
    for (QChar c : unquoted(pattern)) {
        const QChar upper = c.toUpper();
        if (upper == u'M' || upper == u'D')
            return upper == u'D';
    }
    return false;
}

} // namespace

CDateBehavior::CDateBehavior(const QLocale& locale)
    : CDateBehavior(separatorOf(locale.dateFormat(QLocale::ShortFormat)),
                    dayFirstOf(locale.dateFormat(QLocale::ShortFormat))) {}

CDateBehavior::CDateBehavior(QChar separator, bool dayFirst)
    : m_separator(separator), m_flags(dayFirst ? DayFirst : 0) {}

// Space and \t through \r are skipped. The digit loop stops once the value reaches 100000000, so
// at most 999999999 is built and an int never overflows. No digits give 0: "-5" gives -5, " 07"
// gives 7 and "3." gives 3.
int CDateBehavior::Atoi(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int value = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9' && value < 100000000)
        value = value * 10 + (text[i++].unicode() - u'0');
    return negative ? -value : value;
}

// Padding with '0' lets YearDigitRange treat year digits not yet typed as zeros.
QChar CDateBehavior::DigitAt(const QString& text, int pos) {
    return pos < text.size() ? text[pos] : QChar(u'0');
}

bool CDateBehavior::IsLeapYear(int year) {
    // Gregorian rule: 2000 and 2024 are leap years, 1900 and 2100 are not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Any month outside 2, 4, 6, 9 and 11 falls to 31, including invalid ones such as 0 or 13, so
// callers check the month first.
int CDateBehavior::DaysInMonth(int month, int year) {
    switch (month) {
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

// Day first reads positions 0-1, otherwise 3-4. With day first, "31.12.2006" gives 31 and "3."
// gives 3, because Atoi stops at the separator.
int CDateBehavior::GetDay(const QString& text) const {
    if (dayFirst())
        return text.size() >= 2 ? Atoi(text.mid(0, 2)) : 0;
    return text.size() >= 5 ? Atoi(text.mid(3, 2)) : 0;
}

int CDateBehavior::GetMonth(const QString& text) const {
    if (dayFirst())
        return text.size() >= 5 ? Atoi(text.mid(3, 2)) : 0;
    return text.size() >= 2 ? Atoi(text.mid(0, 2)) : 0;
}

int CDateBehavior::GetYear(const QString& text) const {
    // "31.12.06" gives 6; "31.12." gives 0, because nothing follows the separator; at most four
    // characters are read, so the result never exceeds 9999.
    const int last = text.lastIndexOf(m_separator);
    if (last <= 0)
        return 0;
    return Atoi(text.mid(last + 1, 4));
}

// A missing or two-digit year (0, 26) becomes this year; 9999 becomes 9998.
int CDateBehavior::GetValidYear(const QString& text) const {
    int year = GetYear(text);
    if (year < MinYear) {
        year = Clock::TodayLocal().year();
        if (year < MinYear)
            year = MinYear;
    }
    if (year > MaxYear)
        year = MaxYear;
    return year;
}

int CDateBehavior::GetMinMonth(const QString& text) const {
    return GetValidYear(text) == MinYear ? MinMonth : 1;
}

int CDateBehavior::GetMaxMonth(const QString& text) const {
    return GetValidYear(text) == MaxYear ? MaxMonth : 12;
}

// A month of 0 becomes the lowest allowed month and 13 becomes 12, so the day bounds below always
// refer to a real month.
int CDateBehavior::ClampedMonth(const QString& text) const {
    return std::clamp(GetMonth(text), GetMinMonth(text), GetMaxMonth(text));
}

int CDateBehavior::GetMinDay(const QString& text) const {
    const int year = GetValidYear(text);
    const int month = ClampedMonth(text);
    return year == MinYear && month == MinMonth ? MinDay : 1;
}

// With day first, "xx.02.2024" gives 29, "xx.02.1900" gives 28, and any month of 9998 other than
// December gives its own length.
int CDateBehavior::GetMaxDay(const QString& text) const {
    const int year = GetValidYear(text);
    const int month = ClampedMonth(text);
    return year == MaxYear && month == MaxMonth ? MaxDay : DaysInMonth(month, year);
}

bool CDateBehavior::IsWithinRange(int year, int month, int day) const {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return false;
    // Packs the date as yyyymmdd (31 December 2006 gives 20061231) so two dates compare as
    // numbers; long long keeps the product of any int year in range.
    const auto key = [](int y, int m, int d) { return (static_cast<long long>(y) * 100 + m) * 100 + d; };
    const long long value = key(year, month, day);
    return value >= key(MinYear, MinMonth, MinDay) && value <= key(MaxYear, MaxMonth, MaxDay);
}

bool CDateBehavior::IsValid(const QString& text) const {
    return IsWithinRange(GetYear(text), GetMonth(text), GetDay(text));
}

// %4d pads with spaces, not zeros, but every year of the range has four digits, so the result is
// always ten characters: with day first, (2006, 12, 31) gives "31.12.2006".
QString CDateBehavior::FormatDate(int year, int month, int day) const {
    const int first = dayFirst() ? day : month;
    const int second = dayFirst() ? month : day;
    return QString::asprintf("%02d", first) + m_separator + QString::asprintf("%02d", second) + m_separator +
           QString::asprintf("%4d", year);
}

// Traced with day first: "31.02.2023" is invalid; the year stays 2023, the month stays 2, and the
// day is clamped to 28, giving "28.02.2023". A lone "5" has no part long enough to read, so it
// becomes today.
QString CDateBehavior::GetValidText(const QString& input) const {
    if (input.isEmpty())
        return input;
    if (IsValid(input))
        return FormatDate(GetYear(input), GetMonth(input), GetDay(input));
    QString text = input;
    // All three parts read 0 only when the text holds no date at all.
    if (GetYear(text) == 0 && GetMonth(text) == 0 && GetDay(text) == 0) {
        const QDate today = Clock::TodayLocal();
        text = FormatDate(today.year(), today.month(), today.day());
    }
    const int year = GetValidYear(text);
    int month = ClampedMonth(text);
    int day = std::clamp(GetDay(text), GetMinDay(text), GetMaxDay(text));
    // A second check falls back to the first allowed month, and then to the last day GetMaxDay
    // allows.
    if (!IsWithinRange(year, month, day)) {
        month = GetMinMonth(text);
        if (!IsWithinRange(year, month, day))
            day = GetMaxDay(text);
    }
    return FormatDate(year, month, day);
}

QString CDateBehavior::PastedDate(const QString& text) const {
    // Static so the fixed ISO pattern is compiled once; anything other than exactly YYYY-MM-DD is
    // left to the field's own form below.
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch()) {
        const int year = match.captured(1).toInt();
        const int month = match.captured(2).toInt();
        const int day = match.captured(3).toInt();
        return IsWithinRange(year, month, day) ? FormatDate(year, month, day) : QString();
    }
    const QString sep = QRegularExpression::escape(QString(m_separator));
    // Built on each call, because the separator belongs to the instance; escaping makes '.' match
    // only a dot.
    const QRegularExpression own(QStringLiteral("^([0-9]{1,2})%1([0-9]{1,2})%1([0-9]{4}|[0-9]{2})$").arg(sep));
    const QRegularExpressionMatch match = own.match(text);
    if (!match.hasMatch())
        return {};
    const int first = match.captured(1).toInt();
    const int second = match.captured(2).toInt();
    // With day first, "7.3.26" gives day 7 and month 3.
    const int day = dayFirst() ? first : second;
    const int month = dayFirst() ? second : first;
    const QString yearText = match.captured(3);
    if (yearText.size() == 4) {
        const int year = yearText.toInt();
        return IsWithinRange(year, month, day) ? FormatDate(year, month, day) : QString();
    }
    // A year of two digits, as typed: its digits must be ones the field lets a year begin with, and the day
    // must be one the month has in some year still to be completed (29 February waits for its year).
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, 2000))
        return {};
    // FormatDate is used with MinYear only to obtain the zero-padded day, month and separators:
    // the first six characters, such as "07.03.".
    const QString head = FormatDate(MinYear, month, day).left(YearPos);
    for (int k = 0; k < 2; ++k) {
        // Each year digit is checked as if typed after the ones before it: for "26", '2' fits
        // "1".."9" and then '6' fits "0".."9". "7.3.05" is refused, because a year cannot begin
        // with '0'.
        if (!YearDigitRange(head + yearText.left(k), k).contains(yearText[k]))
            return {};
    }
    return head + yearText;
}

// Month: '0' to '1'. Day: '0' up to the tens digit of GetMaxDay, so February allows '0'-'2' and
// April '0'-'3'. The month comes from the text and is clamped, so an empty month counts as
// January.
CDateBehavior::DigitRange CDateBehavior::FirstDigitRange(const QString& text, int partPos) const {
    const int year = GetValidYear(text);
    if (partPos == monthPos()) {
        return {year == MinYear ? firstDigit(MinMonth) : QChar(u'0'),
                year == MaxYear ? firstDigit(MaxMonth) : QChar(u'1')};
    }
    const bool firstMonth = year == MinYear && ClampedMonth(text) == MinMonth;
    return {firstMonth ? firstDigit(MinDay) : QChar(u'0'), firstDigit(GetMaxDay(text))};
}

// Month: after '0' the second digit runs 1-9, after '1' it runs 0-2. Day: after '0' 1-9, after '1'
// 0-9, after '3' up to the month length's last digit (30 gives '0', 31 gives '1').
CDateBehavior::DigitRange CDateBehavior::SecondDigitRange(const QString& text, int partPos, QChar first) const {
    const int year = GetValidYear(text);
    DigitRange range;
    if (partPos == monthPos()) {
        range.lo = first == u'0' ? QChar(u'1') : QChar(u'0');
        range.hi = first == u'1' ? QChar(u'2') : QChar(u'9');
        if (year == MinYear && first == firstDigit(MinMonth))
            range.lo = secondDigit(MinMonth);
        if (year == MaxYear && first == firstDigit(MaxMonth))
            range.hi = secondDigit(MaxMonth);
        return range;
    }
    const int month = ClampedMonth(text);
    range.lo = first == u'0' ? QChar(u'1') : QChar(u'0');
    if (first <= u'1') {
        range.hi = u'9';
    } else if (first == u'2' || month == 2) {
        // February: the 29th only where the year typed so far is a leap year of the range, or still open.
        const int typedYear = GetYear(text);
        const bool yearKnown = typedYear >= MinYear && typedYear <= MaxYear;
        // A day starting with '2' in February gives '8' for 2023 and '9' for 2024 or an unfinished
        // year; outside February any second digit passes.
        range.hi = month == 2 && yearKnown ? secondDigit(DaysInMonth(2, typedYear)) : QChar(u'9');
    } else {
        range.hi = secondDigit(DaysInMonth(month, year));
    }
    if (year == MinYear && month == MinMonth && first == firstDigit(MinDay))
        range.lo = secondDigit(MinDay);
    if (year == MaxYear && month == MaxMonth && first == firstDigit(MaxDay))
        range.hi = secondDigit(MaxDay);
    return range;
}

CDateBehavior::DigitRange CDateBehavior::YearDigitRange(const QString& text, int k) const {
    QString typed;
    for (int i = 0; i < k; ++i)
        typed += DigitAt(text, YearPos + i);
    // Prefixes are compared as strings. Typing "1" at k=1 gives lo '9', so only 19xx is possible;
    // typing "999" at k=3 gives hi '8', which caps at 9998; any other prefix leaves '0'-'9'.
    const QChar lo = typed <= kMinYear.left(k) ? kMinYear[k] : QChar(u'0');
    const QChar hi = typed >= kMaxYear.left(k) ? kMaxYear[k] : QChar(u'9');
    return {lo, hi};
}

// A month counts when either its first or its last day lies in range, so the edge months of the
// first and last year qualify. A day is checked in the text's clamped month.
bool CDateBehavior::PartGivesDate(const QString& text, int partPos, int value) const {
    const int year = GetValidYear(text);
    if (partPos == monthPos())
        return IsWithinRange(year, value, 1) ||
               (value >= 1 && value <= 12 && IsWithinRange(year, value, DaysInMonth(value, year)));
    return IsWithinRange(year, ClampedMonth(text), value);
}
