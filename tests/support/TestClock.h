#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Every test process starts with the clock of base/Clock fixed at one known instant, so that no test reads
// the day it happens to run on: the object file of FixClockAtStart.cpp is linked into every test program and
// fixes the clock before main(). A test that needs the system clock says so with UseRealClock().
namespace testclock {

// The day every test runs on: 15.12.2026, 10:00 UTC (the same date in every time zone of Europe).
inline const QDate kToday = QDate(2026, 12, 15);
inline const QString kTodayText = QStringLiteral("15.12.2026");
inline QDateTime Instant() {
    return QDateTime(kToday, QTime(10, 0), Qt::UTC);
}

// The clock back at Instant() (what every test process starts with, and what the test hooks reset to).
void Fix();
// The system clock, for a test that checks what the real clock gives.
void UseRealClock();

} // namespace testclock
