/*
 * Turns a date into text with fixed-width fields, and reads text back with a small parser that
 * eats a string_view from the front. The helpers take the view by reference and shorten it as they
 * match, so each step starts where the last one stopped. The parser reports failure as nullopt,
 * and only the public reader turns that into the default date.
 */
#include "game/core/Date_Text.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace {

// Reads up to `max_digits` digits; nullopt when there are none.
std::optional<int> number(std::string_view& text, int max_digits) {
    // At most four digits are asked for, so value cannot overflow. Digits past the limit stay in
    // the text for the next step to accept or refuse.
    int value = 0;
    int digits = 0;
    while (!text.empty() && digits < max_digits &&
           std::isdigit(static_cast<unsigned char>(text.front()))) {
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

// Consumes the character only on a match, so a failed try for '/' leaves the text intact for the
// try for '-'.
bool skip(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

void trim(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
}

// "H:mm" or "H:mm:ss", or nothing (midnight).
bool time_of_day(std::string_view text, lf::DateTime& out) {
    trim(text);
    if (text.empty()) return true;
    auto hour = number(text, 2);
    if (!hour || !skip(text, ':')) return false;
    auto minute = number(text, 2);
    if (!minute) return false;
    int second = 0;
    if (skip(text, ':')) {
        auto s = number(text, 2);
        if (!s) return false;
        second = *s;
    }
    // Leftovers refuse the whole text: "23:59:59.5" stops at ".5". The output is written only
    // after this check, so a failure leaves it untouched.
    if (!text.empty()) return false;
    out.hour = *hour;
    out.minute = *minute;
    out.second = second;
    return true;
}

std::optional<lf::DateTime> parse(std::string_view text) {
    trim(text);
    lf::DateTime out;
    std::string_view rest = text;
    // Four digits, because this may be a year or a month; the separator that follows decides
    // which.
    auto first = number(rest, 4);
    if (!first) return std::nullopt;
    if (skip(rest, '/')) {
        // Month/day/year, the invariant culture's short date.
        auto day = number(rest, 2);
        if (!day || !skip(rest, '/')) return std::nullopt;
        auto year = number(rest, 4);
        if (!year) return std::nullopt;
        out.month = *first;
        out.day = *day;
        out.year = *year;
    } else if (skip(rest, '-')) {
        // Year-month-day, the sortable form.
        auto month = number(rest, 2);
        if (!month || !skip(rest, '-')) return std::nullopt;
        auto day = number(rest, 2);
        if (!day) return std::nullopt;
        out.year = *first;
        out.month = *month;
        out.day = *day;
        if (!rest.empty() && rest.front() == 'T') rest.remove_prefix(1);
    } else {
        return std::nullopt;
    }
    // The date must be followed by the end, a space or the 'T' form. Otherwise "2019-12-3123:59"
    // would pass as the 31st at 23:59, since the day takes just two digits.
    if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front())) &&
        text.find('T') == std::string_view::npos) {
        return std::nullopt;
    }
    // Digit counts alone would let month 13 through, so the assembled date is checked as a whole.
    if (!time_of_day(rest, out) || !out.valid()) return std::nullopt;
    return out;
}

}  // namespace

std::string Date_Text(const lf::DateTime& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", when.month, when.day,
                  when.year, when.hour, when.minute, when.second);
    return text;
}

lf::DateTime Parse_Date_Text(std::string_view text) {
    return parse(text).value_or(lf::DateTime{});
}
