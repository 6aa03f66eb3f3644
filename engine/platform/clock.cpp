/*
 * Converts calendar times to and from seconds counted from the start of 0001-01-01, and checks,
 * prints and parses them. Adding time goes through that count, so carries across months and leap
 * years come from chrono's calendar. A clock takes its start from the machine's local time, and
 * the fields carry no time zone.
 */
#include "engine/platform/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace lf {

namespace {

using namespace std::chrono;

constexpr std::int64_t seconds_per_day = 86400;

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
const std::int64_t epoch_offset_days = -static_cast<std::int64_t>(
    sys_days(std::chrono::year{1} / January / 1).time_since_epoch().count());

}  // namespace

std::int64_t DateTime::to_seconds() const {
    const sys_days days =
        sys_days(std::chrono::year{year} / static_cast<int>(month) / static_cast<int>(day));
    return (days.time_since_epoch().count() + epoch_offset_days) * seconds_per_day + hour * 3600 +
           minute * 60 + second;
}

DateTime DateTime::from_seconds(std::int64_t total) {
    std::int64_t days = total / seconds_per_day;
    std::int64_t rest = total % seconds_per_day;
    // Division rounds toward zero, so times before the origin need a borrow: -1 becomes day -1
    // with 86399 seconds, or 23:59:59.
    if (rest < 0) {
        rest += seconds_per_day;
        --days;
    }
    const year_month_day ymd{sys_days(sys_days::duration(days - epoch_offset_days))};
    DateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

DateTime DateTime::plus_seconds(double seconds) const {
    // Rounds down to whole seconds: 1.5 adds 1, and -0.5 takes away 1.
    return from_seconds(to_seconds() + static_cast<std::int64_t>(std::floor(seconds)));
}

bool DateTime::valid() const {
    // chrono keeps month and day in a byte: 257 would wrap to a valid 1.
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    const year_month_day ymd{std::chrono::year{this->year},
                             std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    // The chrono check catches days the month lacks, such as 30 February.
    return ymd.ok() && year >= 1 && year <= 9999 && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

std::string DateTime::to_iso() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

std::optional<DateTime> DateTime::parse_iso(std::string_view text) {
    DateTime out;
    char tail = 0;
    const std::string copy(text);
    // The last %c catches trailing text: any extra character makes the count 7 and the parse
    // fails. The copy supplies the terminating zero that a string_view may lack.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &out.year, &out.month, &out.day,
                    &out.hour, &out.minute, &out.second, &tail) != 6) {
        return std::nullopt;
    }
    if (!out.valid()) return std::nullopt;
    return out;
}

Clock::Clock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0. A leap second of 60 is lowered to
    // 59, the highest that valid() accepts.
    start_ = DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

}  // namespace lf
