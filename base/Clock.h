#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The one source of "today" for every place that presets or stamps a date. The record pages and the
// printed forms take the UTC date of the system clock, the date control the local date; a test can fix the
// instant, so that it checks a known date instead of asking the clock a second time.
class Clock {
public:
    // The current instant: the system clock, or the instant a test has set.
    static QDateTime Now();
    // Today's date in UTC and in the local time zone.
    static QDate TodayUtc();
    static QDate TodayLocal();
    // TodayUtc() as the register writes dates: "DD.MM.YYYY".
    static QString TodayUtcText();

    // Test hook: from now on Now() is `instant` (std::nullopt: the system clock again).
    static void setNow(std::optional<QDateTime> instant);
};
