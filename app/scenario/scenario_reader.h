// How a scenario line is read: its comment cut off, its tokens (bare words and "texts") taken
// left to right, and each argument checked as the step's form asks. A reader refuses what it
// cannot take with a Refusal, which the parser turns into the line's error.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/scenario.h"
#include "engine/core/value.h"

namespace lf::scenario_reading {

inline constexpr std::string_view end_of_line = "the end of the line";

struct Refusal {
    std::string expected;
    std::string got;
};

struct Token {
    std::string text;
    bool quoted = false;
};

std::string_view trim(std::string_view text);

// The line up to a `#` that is not inside a text.
std::string_view strip_comment(std::string_view line);

// Reads one line's tokens left to right; a step's parser decides what each one must be.
class Reader {
  public:
    explicit Reader(std::string_view line) : line_(line) {}

    std::optional<Token> next();
    // The next token, which must exist; `what` names it for the message.
    Token take(std::string_view what);
    std::string rest();
    void finish();

  private:
    void skip_space();

    std::string_view line_;
    std::size_t pos_ = 0;
};

// The whole text as a T; nullopt when any of it is left over.
template <class T>
std::optional<T> parse_all(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An integer or a number with a dot, as a step writes them ("5", "-0.5", "5.").
std::optional<double> decimal(std::string_view text);

// "5" is an int, "5." and "0.5" are floats.
std::optional<Value> number_value(std::string_view text);

std::string name_arg(Reader& r, std::string_view what);
Member member_arg(Reader& r, std::string_view what);

// Bounded so that a typo cannot stall a run for hours or overflow the clock.
inline constexpr double max_run_seconds = 3600;
inline constexpr std::uint64_t max_frames = 216000;  // an hour of frames
inline constexpr double max_clock_seconds = 100.0 * 366 * 86400;

double seconds_from(const Token& t, std::string_view text, double most, std::string_view what);
double seconds_arg(Reader& r, double most, std::string_view what);
std::uint64_t count_arg(Reader& r, std::uint64_t most, std::string_view what);

inline constexpr std::string_view any_value =
    "an integer, a number with a dot, a \"text\" or true/false";

Value value_from(const Token& t, bool allow_bool, std::string_view what);
Value bool_arg(Reader& r);
Value text_arg(Reader& r, std::string_view what);

}  // namespace lf::scenario_reading
