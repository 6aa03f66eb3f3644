// Clock: the device's local date and time. It starts from the system's local time (or a set
// value), then advances with the frames' real, unscaled time, so tests and scenarios can set it.
#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace lf {

struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;

    // Whole seconds since 0001-01-01 00:00:00 (local time, no time zone arithmetic).
    std::int64_t to_seconds() const;
    static DateTime from_seconds(std::int64_t seconds);
    DateTime plus_seconds(double seconds) const;
    bool valid() const;

    // "YYYY-MM-DD HH:MM:SS"
    std::string to_iso() const;
    static std::optional<DateTime> parse_iso(std::string_view text);
};

class Clock {
  public:
    Clock();  // the system's local time
    explicit Clock(DateTime start) : start_(start) {}

    // Frame times are sums of 1/60 s that land just short of whole seconds (120 frames make
    // 1.9999999999999978 s); a millisecond of margin keeps the clock from lagging a second.
    DateTime now() const { return start_.plus_seconds(elapsed_ + 1e-3); }
    void set(DateTime value) {
        start_ = value;
        elapsed_ = 0.0;
    }
    void advance(double seconds) { elapsed_ += seconds; }

  private:
    DateTime start_;
    double elapsed_ = 0.0;
};

}  // namespace lf
