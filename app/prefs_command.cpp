/*
 * Lists, reads and stores the key-value entries of a save from the command line. Parsing fills a
 * PrefsRequest, either through run_prefs_command() or through a larger command line, and
 * execute_prefs_request() then carries it out. Before parsing, prefs_words() has to reorder the
 * words of `set` so that negative values are not taken for options. A request is checked fully
 * before the save is opened, so a refused key or value leaves the file alone.
 */
#include "app/prefs_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "engine/store/prefs.h"
#include "engine/store/save_location.h"

namespace lf {

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// Shared by both entry points so that they accept the same words. The options and callbacks hold
// references to `request`, which therefore has to live until the parse is done.
void configure(CLI::App& app, PrefsRequest& request) {
    app.require_subcommand(1);
    // Lets --save follow the subcommand's own words as well as precede them.
    app.fallthrough();
    app.add_option("--save", request.save_path, "Save file (default: the game's save)")
        ->option_text("PATH");

    // The callbacks run when the parse reaches their subcommand, so `action` tells afterwards
    // which one was given and stays `none` if there was none.
    app.add_subcommand("list", "Print every key as KEY KIND VALUE")->callback([&request] {
        request.action = PrefsAction::list;
    });

    CLI::App* get = app.add_subcommand("get", "Print the value of KEY");
    get->add_option("KEY", request.key, "Key to print")->required();
    get->callback([&request] { request.action = PrefsAction::get; });

    CLI::App* set = app.add_subcommand("set", "Store VALUE under KEY with the given kind");
    set->add_option("KEY", request.key, "Key to store")->required();
    set->add_option("KIND", request.kind, "int, float or text")
        ->required()
        ->check(CLI::IsMember({"int", "float", "text"}));
    // Taken as plain text here; parse_value() checks it later, when KIND is known as well.
    set->add_option("VALUE", request.value, "The value, checked against KIND")->required();
    set->callback([&request] { request.action = PrefsAction::set; });
}

// The whole text must be the number; partial parses ("12x") and out-of-range values fail.
template <class Number>
std::optional<Number> parse_number(const std::string& text, std::errc& error) {
    Number number{};
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, number);
    // Handed back so that the caller can tell two failures apart: "3000000000" as an int gives
    // result_out_of_range, while "12x" gives no error code and fails because `ptr` stops at the x.
    error = result.ec;
    if (result.ec != std::errc{} || result.ptr != last || text.empty()) return std::nullopt;
    return number;
}

// Gives the typed value to store, or nullopt after explaining the refusal on `err`. Text is taken
// as it stands, empty text included. The branch without a test of its own means float, as the
// option's IsMember check lets through int, float and text alone.
std::optional<StoredValue> parse_value(const PrefsRequest& request, std::ostream& err) {
    if (request.kind == "text") return StoredValue(request.value);
    std::errc error{};
    if (request.kind == "int") {
        if (auto number = parse_number<int>(request.value, error)) return StoredValue(*number);
    } else if (auto number = parse_number<float>(request.value, error)) {
        // The save keeps no "not a number": SQLite would store it as NULL, a row of no kind.
        if (!std::isnan(*number)) return StoredValue(*number);
    }
    const char* expected = request.kind == "int" ? "a whole number from -2147483648 to 2147483647"
                                                 : "a number in 32-bit float range, not NaN";
    // The range note is added just for numbers that parsed but did not fit; a NaN or a malformed
    // number gets the plain message.
    err << "'" << request.value << "' is not a valid " << request.kind << " for key '"
        << request.key << "': expected " << expected
        << (error == std::errc::result_out_of_range ? " (out of range)" : "")
        << "; nothing was written\n";
    return std::nullopt;
}

// A key or text printed by list: as it is when it is one plain word, else quoted with
// escapes, so that every line reads back as exactly three fields.
std::string shown(std::string_view text) {
    // Empty text is not plain, as an unquoted empty field would vanish from the line. Bytes from
    // 0x80 up count as plain, so UTF-8 letters are printed unchanged.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would compare below a space;
        // the cast prevents that.
        const auto u = static_cast<unsigned char>(c);
        return u > ' ' && u != 0x7f && c != '"' && c != '\\';
    });
    if (plain) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Control bytes without a short escape become two hex digits: byte 0x1b gives
                // \x1b, 1 from the high four bits and b from the low four.
                if (u < ' ' || u == 0x7f) {
                    constexpr char digits[] = "0123456789abcdef";
                    out += "\\x";
                    out += digits[u >> 4];
                    out += digits[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Reading commands must not create a save that was never there. A damaged save is reported,
// as the game itself would report it.
std::optional<Prefs> open_for(PrefsAction action, const std::string& path, std::ostream& err) {
    std::error_code ec;
    // nullopt means that there is no save to read, which is not an error here; list and get each
    // decide what it means. For `set` the result is always engaged.
    if (action != PrefsAction::set && !std::filesystem::exists(path, ec)) return std::nullopt;
    std::string message;
    Prefs prefs = Prefs::open(path, &message);
    // A damaged save, a repair finished now, or an empty save beside a damaged file.
    if (prefs.damaged() || (!message.empty() && !prefs.read_only())) err << message << '\n';
    return prefs;
}

}  // namespace

// Moves what follows `set` into the order options, "--", positionals. For example, prefs set speed
// int -5 --save a.db becomes prefs set --save a.db -- speed int -5, and the parser no longer sees
// -5 as an option. Lines without `set` come back unchanged.
std::vector<std::string> prefs_words(const std::vector<std::string>& words) {
    const auto set = std::find(words.begin(), words.end(), "set");
    if (set == words.end()) return words;
    // Words up to and including `set` keep their places, so a --save given ahead of it still
    // works.
    std::vector<std::string> out(words.begin(), set + 1);
    std::vector<std::string> positionals;
    for (auto it = set + 1; it != words.end(); ++it) {
        // A "--" typed by the user ends the options: the words after it are positional even if
        // they look like --save. The marker itself is dropped, since one is added below.
        if (*it == "--") {
            positionals.insert(positionals.end(), it + 1, words.end());
            break;
        }
        if (*it == "--save" && it + 1 != words.end()) {
            out.push_back(*it);
            // Takes the path together with its option, so that the path is not counted among KEY,
            // KIND and VALUE. A --save that is the last word has no path and falls through to the
            // positionals.
            out.push_back(*++it);
        } else if (it->starts_with("--save=") || *it == "-h" || *it == "--help") {
            out.push_back(*it);
        } else {
            positionals.push_back(*it);
        }
    }
    if (!positionals.empty()) {
        out.emplace_back("--");
        out.insert(out.end(), positionals.begin(), positionals.end());
    }
    return out;
}

// The returned subcommand belongs to `parent` and lives as long as it does.
CLI::App& add_prefs_command(CLI::App& parent, PrefsRequest& request) {
    CLI::App* prefs = parent.add_subcommand("prefs", "Inspect or edit a save");
    configure(*prefs, request);
    return *prefs;
}

int execute_prefs_request(const PrefsRequest& request, std::ostream& out, std::ostream& err) {
    try {
        const std::string path =
            request.save_path.empty() ? default_save_path() : request.save_path;
        // `none` is let through so that it reaches the "no command given" message at the end
        // instead of a complaint about the key.
        if (request.action != PrefsAction::list && request.action != PrefsAction::none &&
            request.key.empty()) {
            err << "prefs: expected a key that is not empty\n";
            return exit_usage;
        }
        // Parsed before the save is opened: a value that does not fit its kind must not create or
        // touch a file.
        std::optional<StoredValue> value;
        if (request.action == PrefsAction::set) {
            value = parse_value(request, err);
            if (!value) return exit_failed;
        }
        std::optional<Prefs> prefs = open_for(request.action, path, err);
        // What a damaged save held cannot be read back: that is a failure, not an empty save.
        if (prefs && prefs->damaged() && request.action != PrefsAction::set) return exit_failed;
        switch (request.action) {
            case PrefsAction::list:
                // No save lists as nothing, with status 0.
                if (prefs) {
                    for (const auto& [key, entry] : prefs->entries()) {
                        const bool text = std::holds_alternative<std::string>(entry);
                        // Keys and text go through shown() to keep three fields a line; numbers
                        // hold no spaces and are printed directly.
                        out << shown(key) << ' ' << stored_kind_name(entry) << ' '
                            << (text ? shown(format_value(entry)) : format_value(entry)) << '\n';
                    }
                }
                return exit_ok;
            case PrefsAction::get:
                // A missing save and a missing key end in the same message and status.
                if (const auto found = prefs ? prefs->find(request.key) : std::nullopt) {
                    // Printed without the quoting that list applies, so text comes out as it was
                    // stored.
                    out << format_value(*found) << '\n';
                    return exit_ok;
                }
                err << "no key '" << request.key << "' in save file " << path << '\n';
                return exit_failed;
            case PrefsAction::set:
                // Needs no test for an empty `prefs`, because open_for() returns nullopt for the
                // reading actions alone.
                if (prefs->read_only()) {
                    err << "could not write save file " << path << ": it is read-only\n";
                    return exit_failed;
                }
                // The value is engaged here: the `set` branch above returned if parsing failed.
                prefs->set_value(request.key, std::move(*value));
                prefs->commit();
                return exit_ok;
            case PrefsAction::none:
                break;
        }
        err << "prefs: no command given (list, get or set)\n";
        return exit_usage;
    } catch (const StoreError& error) {
        // A StoreError from opening or committing the save ends as a message and status 1.
        err << error.what() << '\n';
        return exit_failed;
    }
}

int run_prefs_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app("Inspect or edit a save", "lastfuse prefs");
    PrefsRequest request;
    configure(app, request);
    // CLI11 takes the words last-first.
    const std::vector<std::string> words = prefs_words(args);
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // CLI11's exit() prints the message and returns 0 for a help request; its various error
        // codes are all folded into 2.
        return app.exit(error, out, err) == 0 ? exit_ok : exit_usage;
    }
    return execute_prefs_request(request, out, err);
}

}  // namespace lf
