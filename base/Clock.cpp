/*
 * Keeps one optional fixed instant that setNow sets or clears. Now returns that instant when it is
 * set, and otherwise the system time in UTC; every date here is derived from Now.
 */
#include "base/Clock.h"

namespace {

std::optional<QDateTime>& fixedInstant() {
    static std::optional<QDateTime> instant;
    return instant;
}

} // namespace

QDateTime Clock::Now() {
    return fixedInstant() ? *fixedInstant() : QDateTime::currentDateTimeUtc();
}

QDate Clock::TodayUtc() {
    return Now().toUTC().date();
}

QDate Clock::TodayLocal() {
    return Now().toLocalTime().date();
}

QString Clock::TodayUtcText() {
    const QDate today = TodayUtc();
    // For 5 March 2024 this gives "05.03.2024".
    return QString::asprintf("%02d.%02d.%2d", today.day(), today.month(), today.year());
}

void Clock::setNow(std::optional<QDateTime> instant) {
    fixedInstant() = std::move(instant);
}
