/*
 * Turns the text of a scenario into a list of steps with typed arguments, without running any of
 * them. parse_scenario cuts the text into lines, parse_line matches the first word or two against
 * the table in forms(), and the form found there reads the arguments from the same Reader into
 * Step::args. A form that meets something else throws a Refusal with what it expected and what it
 * got, which becomes an error for that line while parsing goes on. The order, number and held
 * types of the arguments are what tell the variants of a step apart, so they must stay in line
 * with the code that plays the steps.
 */
#include "app/scenario/scenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "app/scenario/scenario_reader.h"
#include "engine/input/key.h"
#include "engine/scene/codec.h"

namespace lf {

using namespace scenario_reading;

namespace {

// ---- the forms, one per step word ----

using Form = std::function<void(Reader&, Step&)>;

void path_step(Reader& r, Step& s) {
    s.args = {name_arg(r, "an object path")};
}

void replay_step(Reader& r, Step& s) {
    // -1.0 marks that no time was given. It lies outside the 0 to 3600 that a written time may
    // have, so the two cannot be confused.
    s.args = {name_arg(r, "a replay file"), -1.0};
    if (auto t = r.next())
        s.args[1] = seconds_from(*t, t->text, max_run_seconds, "seconds (0 to 3600)");
}

// Quoting decides the type as much as the kind word does: the kind must be bare, an int or float
// value must be bare, and a text value must be quoted. So `pref set name text 5` is refused, while
// `pref set name text "5"` stores the text 5.
void pref_set(Reader& r, Step& s) {
    std::string key = name_arg(r, "a pref key");
    Token kind = r.take("int, float or text");
    Token v = r.take("a value");
    Value value;
    if (kind.text == "int" && !kind.quoted) {
        auto i = v.quoted ? std::nullopt : parse_all<int>(v.text);
        if (!i) throw Refusal{"an integer", quote(v.text)};
        value = *i;
    } else if (kind.text == "float" && !kind.quoted) {
        auto number = v.quoted ? std::nullopt : number_value(v.text);
        if (!number) throw Refusal{"a number", quote(v.text)};
        // A whole number such as 1 may come back from number_value as an integer. It is converted
        // so that the pref gets a float, as the kind word asked, and not an int.
        value = kind_of(*number) == ValueKind::integer ? static_cast<float>(std::get<int>(*number))
                                                       : std::get<float>(*number);
    } else if (kind.text == "text" && !kind.quoted) {
        if (!v.quoted) throw Refusal{"a \"text\"", quote(v.text)};
        value = v.text;
    } else {
        throw Refusal{"int, float or text", quote(kind.text)};
    }
    s.args = {std::move(key), std::move(value)};
}

void expect_pref(Reader& r, Step& s) {
    std::string key = name_arg(r, "a pref key");
    Token v = r.take("a value or absent");
    Value value;  // none: absent
    // Only the bare word leaves the value empty. A quoted "absent" is an ordinary text to compare
    // the pref with.
    if (v.quoted || v.text != "absent") {
        value = value_from(v, false, "an integer, a number with a dot, a \"text\" or absent");
    }
    s.args = {std::move(key), std::move(value)};
}

void clock_step(Reader& r, Step& s) {
    constexpr std::string_view what =
        "a time \"YYYY-MM-DD HH:MM:SS\" or +SECONDS (up to 100 years)";
    Token t = r.take(what);
    if (t.quoted) {
        auto time = DateTime::parse_iso(t.text);
        // Parsing alone is not enough: the time must also print back to the same text, so a
        // spelling that parse_iso would take but to_iso writes differently is refused.
        if (!time || time->to_iso() != t.text) throw Refusal{std::string(what), quote(t.text)};
        s.args = {*time};
    } else if (t.text.starts_with('+')) {
        // The plus sign is dropped before the number is read. The argument is then a number of
        // seconds where the quoted form holds a DateTime, and that type is what separates the two
        // forms.
        s.args = {seconds_from(t, std::string_view(t.text).substr(1), max_clock_seconds, what)};
    } else {
        throw Refusal{std::string(what), quote(t.text)};
    }
}

void call_step(Reader& r, Step& s) {
    s.args = {member_arg(r, "TYPE.METHOD")};
    if (auto arg = r.next()) s.args.emplace_back(value_from(*arg, true, any_value));
}

// `at PATH` after a field step's TYPE.FIELD; empty when the step does not name one.
std::optional<std::string> at_path(Reader& r) {
    // Looks ahead on a copy, so `r` moves only when the bare word `at` is really there. In `set
    // T.F 5` the copy reads 5 and is dropped, leaving 5 for the value; in `set T.F at "A/B" 5` the
    // reader is put past `at` and the path is taken. From then on a missing path is a refusal,
    // since the catch covers only the look ahead.
    Reader ahead = r;
    std::optional<Token> word;
    try {
        word = ahead.next();
    } catch (const Refusal&) {
        // A value that is not a token (a JSON text with its own escapes) is read whole later.
        return std::nullopt;
    }
    if (!word || word->quoted || word->text != "at") return std::nullopt;
    r = ahead;
    return name_arg(r, "an object path");
}

void set_step(Reader& r, Step& s) {
    s.args = {member_arg(r, "TYPE.FIELD")};
    const auto at = at_path(r);
    const std::string text = r.rest();
    // With exceptions off, bad JSON gives a discarded value instead of throwing, which leaves room
    // for the second try below. A JSON null is not discarded, so `null` is accepted as a value.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    // The VALUE forms of `call` that JSON spells otherwise: a number ending in a dot ("2.").
    if (value.is_discarded()) {
        if (auto number = number_value(text)) {
            value = kind_of(*number) == ValueKind::integer
                        ? nlohmann::json(std::get<int>(*number))
                        : nlohmann::json(std::get<float>(*number));
        }
    }
    if (text.empty() || value.is_discarded()) {
        throw Refusal{"a JSON value", text.empty() ? std::string(end_of_line) : quote(text)};
    }
    s.args.emplace_back(std::move(value));
    // The path comes last in the arguments although the script writes it before the value. The
    // value thus stays at index 1 with or without `at`, and a third argument means that a path was
    // named.
    if (at) s.args.emplace_back(*at);
}

void expect_field(Reader& r, Step& s) {
    s.args = {member_arg(r, "TYPE.FIELD")};
    const auto at = at_path(r);
    std::string text = r.rest();
    if (text.empty()) throw Refusal{"a value", std::string(end_of_line)};
    // Kept as the raw text of the rest of the line, unlike in set_step, so a value that is not
    // valid JSON is not refused here.
    s.args.emplace_back(std::move(text));
    if (at) s.args.emplace_back(*at);
}

double coordinate_arg(Reader& r, std::string_view what) {
    Token t = r.take(what);
    const auto number = t.quoted ? std::nullopt : decimal(t.text);
    // Either sign passes, up to and including a million. A caller that needs a narrower range has
    // to check it itself, as `expect near` does for its distance.
    if (!number || std::abs(*number) > 1e6) throw Refusal{std::string(what), quote(t.text)};
    return *number;
}

void point_args(Reader& r, Step& s) {
    s.args.emplace_back(coordinate_arg(r, "an x coordinate"));
    s.args.emplace_back(coordinate_arg(r, "a y coordinate"));
    s.args.emplace_back(coordinate_arg(r, "a z coordinate"));
}

std::string key_arg(Reader& r) {
    Token t = r.take("a key name");
    // The name is checked here but stored as text, so a misspelt key is reported at its own line
    // before any step is played.
    if (t.quoted || !key_from_name(t.text)) throw Refusal{"a key name", quote(t.text)};
    return t.text;
}

void move_step(Reader& r, Step& s) {
    s.args = {name_arg(r, "an object path")};
    // If the next word is not a bare `to`, the copy is dropped and point_args reads that same word
    // as x. The result is either two texts (path and target) or a path and three numbers. When
    // nothing follows the path, it is point_args that reports the missing x.
    Reader ahead = r;
    if (auto word = ahead.next(); word && !word->quoted && word->text == "to") {
        r = ahead;
        s.args.emplace_back(name_arg(r, "an object path"));
        return;
    }
    point_args(r, s);
}

void ads_rewarded(Reader& r, Step& s) {
    Token t = r.take("ready, notready or result");
    if (!t.quoted && (t.text == "ready" || t.text == "notready")) {
        // Readiness is stored as a bool and a result as a text, both as the single argument, so
        // the held type tells the two apart.
        s.args = {Value(t.text == "ready")};
        return;
    }
    if (t.quoted || t.text != "result") throw Refusal{"ready, notready or result", quote(t.text)};
    Token result = r.take("Failed, Skipped or Finished");
    if (result.quoted ||
        (result.text != "Failed" && result.text != "Skipped" && result.text != "Finished"))
        throw Refusal{"Failed, Skipped or Finished", quote(result.text)};
    s.args = {Value(result.text)};
}

void ads_config(Reader& r, Step& s) {
    Token t = r.take("loaded or failed");
    if (t.quoted || (t.text != "loaded" && t.text != "failed"))
        throw Refusal{"loaded or failed", quote(t.text)};
    s.args = {Value(t.text == "loaded")};
}

// "A", "B", ... read as a JSON list of texts; `none` for no request at all.
void expect_ads(Reader& r, Step& s) {
    constexpr std::string_view what = "\"REQUEST\", \"REQUEST\", ... or none";
    const std::string text = r.rest();
    if (text == "none") {
        s.args = {nlohmann::json::array()};
        return;
    }
    // The brackets make the line one JSON array, so commas and escapes follow JSON's rules. An
    // empty line would then parse as an empty list, which is why it is refused separately below
    // and `none` is the way to say no requests. A quoted "none" is a request with that text.
    nlohmann::json list = nlohmann::json::parse("[" + text + "]", nullptr, false);
    const bool texts = !text.empty() && !list.is_discarded() &&
                       std::all_of(list.begin(), list.end(),
                                   [](const nlohmann::json& e) { return e.is_string(); });
    if (!texts)
        throw Refusal{std::string(what), text.empty() ? std::string(end_of_line) : quote(text)};
    s.args = {std::move(list)};
}

// net serve PATH "BODY" | net serve PATH file FILE
void net_serve(Reader& r, Step& s) {
    std::string path = name_arg(r, "a path");
    if (!path.starts_with('/')) throw Refusal{"a path starting with /", quote(path)};
    Token t = r.take("a \"body\" or file FILE");
    if (t.quoted) {
        // A body is wrapped in a Value while a file name stays a plain string. Both are text, so
        // this difference in held type is what separates them; a quoted "file" is a body.
        s.args = {std::move(path), Value(t.text)};
    } else if (t.text == "file") {
        s.args = {std::move(path), name_arg(r, "a file name")};
    } else {
        throw Refusal{"a \"body\" or file FILE", quote(t.text)};
    }
}

void net_fail(Reader& r, Step& s) {
    std::string path = name_arg(r, "a path");
    if (!path.starts_with('/')) throw Refusal{"a path starting with /", quote(path)};
    Token t = r.take("an HTTP status (400 to 599)");
    auto status = t.quoted ? std::nullopt : parse_all<std::uint64_t>(t.text);
    if (!status || *status < 400 || *status > 599)
        throw Refusal{"an HTTP status (400 to 599)", quote(t.text)};
    s.args = {std::move(path), *status};
}

// A key as the window steps name it: a key of the game, or a function key f1 to f12.
std::string window_key_arg(Reader& r) {
    Token t = r.take("a key name");
    // Keys of the game are tried first, and only other names are read as function keys. F5 parses
    // to 5 and is returned as "f5", so both spellings give the same argument; f13 is out of range,
    // falls through and is refused below.
    if (!t.quoted && !key_from_name(t.text)) {
        const auto n = t.text.size() >= 2 && (t.text[0] == 'f' || t.text[0] == 'F')
                           ? parse_all<int>(std::string_view(t.text).substr(1))
                           : std::nullopt;
        if (n && *n >= 1 && *n <= 12) return "f" + std::to_string(*n);
    }
    if (t.quoted || !key_from_name(t.text)) throw Refusal{"a key name", quote(t.text)};
    return t.text;
}

void mouse_click(Reader& r, Step& s) {
    Token first = r.take("X Y or a widget's name");
    const auto x = first.quoted ? std::nullopt : decimal(first.text);
    // A bare number starts a position and anything else is a widget's name. A widget called 12
    // therefore has to be written in quotes. One argument means a name, two mean X and Y.
    if (!x) {
        if (first.text.empty()) throw Refusal{"X Y or a widget's name", "an empty text"};
        s.args = {first.text};
        return;
    }
    if (std::abs(*x) > 1e5) throw Refusal{"an x in pixels", quote(first.text)};
    s.args = {*x, coordinate_arg(r, "a y in pixels")};
}

// Kept apart from the table in forms(), so a new window step needs an entry in both: there to be
// parsed, here to be recognised by is_window_step. The spelling must match exactly, including the
// single space.
constexpr std::array window_words{"mouse click", "mouse move", "mouse down",
                                  "mouse up",    "key down",   "key up",
                                  "key tap",     "wait",       "screenshot"};

// Built on the first call and not changed afterwards, so the pointers find_form returns stay
// valid. Words may have one or two parts, as parse_line tries no more. It tries the single word
// first, so an entry such as "run fast" could not be reached while "run" has a form of its own.
const std::vector<std::pair<std::string_view, Form>>& forms() {
    static const std::vector<std::pair<std::string_view, Form>> table = {
        {"load", [](Reader& r, Step& s) { s.args = {name_arg(r, "a scene name")}; }},
        {"run", [](Reader& r,
                   Step& s) { s.args = {seconds_arg(r, max_run_seconds, "seconds (0 to 3600)")}; }},
        {"frames",
         [](Reader& r, Step& s) {
             s.args = {count_arg(r, max_frames, "a number of frames (0 to 216000)")};
         }},
        {"replay", replay_step},
        {"seed",
         [](Reader& r, Step& s) {
             s.args = {count_arg(r, std::numeric_limits<std::uint64_t>::max(),
                                 "a seed (a whole number, 0 or more)")};
         }},
        {"clock", clock_step},
        {"call", call_step},
        {"click", path_step},
        {"activate", path_step},
        {"deactivate", path_step},
        {"pref set", pref_set},
        {"set", set_step},
        {"expect pref", expect_pref},
        {"expect field", expect_field},
        {"expect active",
         [](Reader& r, Step& s) {
             s.args = {name_arg(r, "an object path"), bool_arg(r)};
         }},
        {"expect gone", path_step},
        {"expect text",
         [](Reader& r, Step& s) {
             s.args = {name_arg(r, "an object path"), text_arg(r, "a \"text\"")};
         }},
        {"expect scene", [](Reader& r, Step& s) { s.args = {name_arg(r, "a scene name")}; }},
        {"timescale",
         [](Reader& r, Step& s) {
             s.args = {
                 seconds_arg(r, std::numeric_limits<float>::max(), "a time scale (0 or more)")};
         }},
        {"expect timescale",
         [](Reader& r, Step& s) {
             s.args = {
                 seconds_arg(r, std::numeric_limits<float>::max(), "a time scale (0 or more)")};
         }},
        {"expect log", [](Reader& r, Step& s) { s.args = {text_arg(r, "a \"text\"")}; }},
        {"expect nolog", [](Reader& r, Step& s) { s.args = {text_arg(r, "a \"text\"")}; }},
        {"move", move_step},
        {"look",
         [](Reader& r, Step& s) {
             s.args = {name_arg(r, "an object path")};
             point_args(r, s);
         }},
        {"press", [](Reader& r, Step& s) { s.args = {key_arg(r)}; }},
        {"hold",
         [](Reader& r, Step& s) {
             s.args = {key_arg(r)};
             s.args.emplace_back(seconds_arg(r, max_run_seconds, "seconds (0 to 3600)"));
         }},
        {"expect near",
         [](Reader& r, Step& s) {
             s.args = {name_arg(r, "an object path")};
             point_args(r, s);
             const double radius = coordinate_arg(r, "a distance (0 or more)");
             // coordinate_arg lets negative numbers through, so the distance needs this check of
             // its own. The step ends up with five arguments: path, x, y, z and distance.
             if (radius < 0) throw Refusal{"a distance (0 or more)", format_number(radius)};
             s.args.emplace_back(radius);
         }},
        {"expect audible",
         [](Reader& r, Step& s) {
             s.args = {name_arg(r, "an object path"), bool_arg(r)};
         }},
        {"expect heard",
         [](Reader& r, Step& s) {
             s.args = {name_arg(r, "a clip name"), bool_arg(r)};
         }},
        {"ads rewarded", ads_rewarded},
        {"ads supported", [](Reader& r, Step& s) { s.args = {bool_arg(r)}; }},
        {"ads config", ads_config},
        {"ads clear", [](Reader&, Step&) {}},
        {"expect ads", expect_ads},
        {"expect opened", [](Reader& r, Step& s) { s.args = {text_arg(r, "an \"address\"")}; }},
        {"net serve", net_serve},
        {"net fail", net_fail},
        {"net down", [](Reader&, Step&) {}},
        {"net up", [](Reader&, Step&) {}},
        {"mouse click", mouse_click},
        {"mouse move",
         [](Reader& r, Step& s) {
             s.args = {coordinate_arg(r, "DX in pixels"), coordinate_arg(r, "DY in pixels")};
         }},
        {"mouse down", [](Reader&, Step&) {}},
        {"mouse up", [](Reader&, Step&) {}},
        {"key down", [](Reader& r, Step& s) { s.args = {window_key_arg(r)}; }},
        {"key up", [](Reader& r, Step& s) { s.args = {window_key_arg(r)}; }},
        {"key tap", [](Reader& r, Step& s) { s.args = {window_key_arg(r)}; }},
        {"wait",
         [](Reader& r, Step& s) {
             s.args = {seconds_arg(r, max_run_seconds, "seconds (0 to 3600)")};
         }},
        {"screenshot", [](Reader& r, Step& s) { s.args = {name_arg(r, "a file name")}; }},
    };
    return table;
}

const Form* find_form(std::string_view word) {
    for (const auto& [name, form] : forms()) {
        if (name == word) return &form;
    }
    return nullptr;
}

// "pref, field, ... or nolog": the sub-words that may follow `first`.
std::string sub_words(std::string_view first) {
    std::vector<std::string_view> subs;
    for (const auto& [name, form] : forms()) {
        // The space test keeps whole words apart: "time" is a prefix of "timescale" but gets no
        // sub-word from it. For "ads" the result is "rewarded, supported, config or clear", and
        // for "pref" just "set". An empty result tells parse_line that no two-word step begins
        // with `first`.
        if (name.size() > first.size() && name.starts_with(first) && name[first.size()] == ' ') {
            subs.push_back(name.substr(first.size() + 1));
        }
    }
    std::string out;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        out += i == 0 ? "" : i + 1 == subs.size() ? " or " : ", ";
        out += subs[i];
    }
    return out;
}

Step parse_line(std::string_view source, int line) {
    Step step{line, "", {}, std::string(source)};
    Reader r(source);
    const Token first = r.take("a step");
    // A quoted first word is never looked up, so it ends as a refusal even if its text matches a
    // step.
    const Form* form = first.quoted ? nullptr : find_form(first.text);
    step.word = first.text;
    if (!form && !first.quoted) {
        if (const std::string subs = sub_words(first.text); !subs.empty()) {
            const auto second = r.next();
            // For `expect pref ...` the lookup of "expect" fails, the second word is read and
            // "expect pref" is found. A missing or quoted second word leaves "expect " with a
            // trailing space, which matches no entry, so the refusal lists the sub-words that
            // could have followed.
            const std::string word =
                first.text + " " + (second && !second->quoted ? second->text : "");
            form = find_form(word);
            if (!form) {
                throw Refusal{subs + " after " + first.text,
                              second ? quote(second->text) : std::string(end_of_line)};
            }
            step.word = word;
        }
    }
    if (!form) throw Refusal{"a step", quote(source)};
    (*form)(r, step);
    r.finish();
    return step;
}

}  // namespace

Scenario parse_scenario(std::string_view text) {
    Scenario scenario;
    std::size_t start = 0;
    // Blank and comment lines are counted too, so the numbers in steps and errors match the text.
    // A last line without a newline is still parsed before the break, and an empty text gives no
    // steps and no errors.
    for (int line = 1;; ++line) {
        const auto cut = text.find('\n', start);
        const std::string_view raw =
            text.substr(start, cut == std::string_view::npos ? cut : cut - start);
        if (const std::string_view source = trim(strip_comment(raw)); !source.empty()) {
            try {
                // The step is added only once parse_line has returned, so a refused line leaves an
                // error and no step. The steps can therefore be incomplete, and a caller has to
                // look at the errors before playing them.
                scenario.steps.push_back(parse_line(source, line));
            } catch (const Refusal& refusal) {
                scenario.errors.push_back({line, refusal.expected, refusal.got});
            }
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return scenario;
}

// Expects the full word as parse_line stores it in Step::word. "mouse click" is a window step,
// while "mouse" alone and the plain "click" are not.
bool is_window_step(std::string_view word) {
    return std::find(window_words.begin(), window_words.end(), word) != window_words.end();
}

}  // namespace lf
