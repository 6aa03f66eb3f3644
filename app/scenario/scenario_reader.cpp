/*
 * Turns the text of one scenario line into checked arguments. Reader walks the line once, handing
 * out tokens that remember whether they were quoted, and the free functions each take one token
 * and convert it or throw a Refusal. A quoted token is kept apart from a bare one throughout, so
 * "5" in quotes stays a text and is not taken for a number. Number parsing goes through parse_all,
 * which refuses leftovers such as "5x".
 */
#include "app/scenario/scenario_reader.h"

#include <cmath>
#include <limits>

#include "engine/scene/codec.h"

namespace lf::scenario_reading {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string_view strip_comment(std::string_view line) {
    bool in_text = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Skipping the character after a backslash keeps an escaped quote from ending the text: in
        // "a\"#b" the # is still inside it. A text that never closes keeps its # too, and next()
        // then refuses the line for the missing quote.
        if (in_text && c == '\\') {
            ++i;
        } else if (c == '"') {
            in_text = !in_text;
        } else if (c == '#' && !in_text) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Returns nullopt only at the end of the line; an empty quoted text is still a token. A bare word
// runs to the next space or tab, so a quote in its middle is an ordinary character.
std::optional<Token> Reader::next() {
    skip_space();
    if (pos_ >= line_.size()) return std::nullopt;
    if (line_[pos_] != '"') {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
        return Token{std::string(line_.substr(start, pos_ - start)), false};
    }
    Token token{"", true};
    for (++pos_; pos_ < line_.size(); ++pos_) {
        const char c = line_[pos_];
        if (c == '"') {
            ++pos_;
            return token;
        }
        if (c == '\\') {
            // The '\0' marks a backslash with nothing after it, which gets its own wording in the
            // refusal.
            const char escaped = pos_ + 1 < line_.size() ? line_[pos_ + 1] : '\0';
            if (escaped != '"' && escaped != '\\') {
                throw Refusal{"\\\" or \\\\ in a text", escaped
                                                            ? std::string{'\\', escaped}
                                                            : "a lone \\ at the end of the line"};
            }
            // Steps onto the escaped character; the loop's own increment then moves past it, so an
            // escaped quote is never seen as the closing one.
            ++pos_;
            token.text += escaped;
        } else {
            token.text += c;
        }
    }
    throw Refusal{"a closing quote", std::string(end_of_line)};
}

Token Reader::take(std::string_view what) {
    auto token = next();
    if (!token) throw Refusal{std::string(what), std::string(end_of_line)};
    return *token;
}

std::string Reader::rest() {
    skip_space();
    std::string out(trim(line_.substr(pos_)));
    // Marks the line as used up, so a finish() after this finds nothing extra.
    pos_ = line_.size();
    return out;
}

void Reader::finish() {
    if (auto extra = next()) throw Refusal{std::string(end_of_line), quote(extra->text)};
}

void Reader::skip_space() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
}

std::optional<double> decimal(std::string_view text) {
    // Text without a dot must be a whole integer, which turns away "1e3", "inf" and "nan" that a
    // floating-point parse would accept.
    if (text.find('.') == std::string_view::npos) {
        if (auto i = parse_all<long long>(text)) return static_cast<double>(*i);
        return std::nullopt;
    }
    auto d = parse_all<double>(text);
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

std::optional<Value> number_value(std::string_view text) {
    if (text.find('.') == std::string_view::npos) {
        if (auto i = parse_all<int>(text)) return Value(*i);
        return std::nullopt;
    }
    auto d = decimal(text);
    // The range is checked before the narrowing, since converting a double beyond float's range is
    // undefined: "1.0e39" is a fine double but is refused here.
    if (!d || std::abs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    return Value(static_cast<float>(*d));
}

std::string name_arg(Reader& r, std::string_view what) {
    Token t = r.take(what);
    if (t.text.empty()) throw Refusal{std::string(what), "an empty text"};
    return t.text;
}

// Splits at the first dot, so "A.b.c" becomes type "A" and name "b.c". Both sides must be
// non-empty, which refuses ".b" and "A.".
Member member_arg(Reader& r, std::string_view what) {
    Token t = r.take(what);
    const auto dot = t.text.find('.');
    if (t.quoted || dot == std::string::npos || dot == 0 || dot + 1 == t.text.size()) {
        throw Refusal{std::string(what), quote(t.text)};
    }
    return {t.text.substr(0, dot), t.text.substr(dot + 1)};
}

// The number is read from `text`, while a refusal quotes the whole token, so a caller can pass
// just part of the token as the number. Both 0 and `most` are accepted.
double seconds_from(const Token& t, std::string_view text, double most, std::string_view what) {
    const auto seconds = t.quoted ? std::nullopt : decimal(text);
    if (!seconds || *seconds < 0 || *seconds > most)
        throw Refusal{std::string(what), quote(t.text)};
    return *seconds;
}

double seconds_arg(Reader& r, double most, std::string_view what) {
    Token t = r.take(what);
    return seconds_from(t, t.text, most, what);
}

std::uint64_t count_arg(Reader& r, std::uint64_t most, std::string_view what) {
    Token t = r.take(what);
    // An unsigned parse takes no minus sign, so "-1" is refused instead of wrapping to a huge
    // count.
    auto n = t.quoted ? std::nullopt : parse_all<std::uint64_t>(t.text);
    if (!n || *n > most) throw Refusal{std::string(what), quote(t.text)};
    return *n;
}

// Quoting is tested first, so a quoted "true" stays a text. When allow_bool is false, a bare true
// falls through to the number parse and is refused.
Value value_from(const Token& t, bool allow_bool, std::string_view what) {
    if (t.quoted) return t.text;
    if (allow_bool && (t.text == "true" || t.text == "false")) return t.text == "true";
    if (auto number = number_value(t.text)) return *number;
    throw Refusal{std::string(what), quote(t.text)};
}

Value bool_arg(Reader& r) {
    Token t = r.take("true or false");
    if (t.quoted || (t.text != "true" && t.text != "false"))
        throw Refusal{"true or false", quote(t.text)};
    return t.text == "true";
}

Value text_arg(Reader& r, std::string_view what) {
    Token t = r.take(what);
    if (!t.quoted) throw Refusal{std::string(what), quote(t.text)};
    return t.text;
}

}  // namespace lf::scenario_reading
