/*
 * Holds settings as JSON values under dotted keys, with a kind fixed for each key. walk flattens a
 * file's nested records: a base file defines keys and kinds, while an overlay passes each value
 * through set, which checks it against the known kind. The base therefore has to be loaded before
 * overlays, set or apply_assignment, which refuse unknown keys. Loading problems are collected as
 * text and the rest is still read, but the typed getters throw on an unknown key or another kind.
 */
#include "engine/config/settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/scene/codec.h"

namespace lf {

namespace {

using json = nlohmann::json;

// An empty array passes, so [] counts as a list of texts.
bool is_texts(const json& value) {
    if (!value.is_array()) return false;
    for (const auto& e : value) {
        if (!e.is_string()) return false;
    }
    return true;
}

bool fits_int(const json& value) {
    if (!value.is_number_integer()) return false;
    // Unsigned values are compared first, as unsigned: one above the signed 64-bit range would
    // turn negative if read as int64.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    const auto v = value.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool fits(SettingKind kind, const json& value) {
    switch (kind) {
        case SettingKind::flag:
            return value.is_boolean();
        case SettingKind::integer:
            // Goes by how the value is stored: 2.0 is a floating value and does not fit an integer
            // setting.
            return fits_int(value);
        case SettingKind::number:
            // Integers pass here too; set then stores them as doubles.
            return value.is_number() && std::isfinite(value.get<double>());
        case SettingKind::text:
            return value.is_string();
        case SettingKind::texts:
            return is_texts(value);
    }
    return false;
}

// Worded with an article to follow "expected" in error lines; setting_kind_name gives the bare
// name.
std::string expected_kind(SettingKind kind) {
    switch (kind) {
        case SettingKind::flag:
            return "true or false";
        case SettingKind::integer:
            return "an integer";
        case SettingKind::number:
            return "a number";
        case SettingKind::text:
            return "a text";
        case SettingKind::texts:
            return "a list of texts";
    }
    return "a value";
}

// A command-line value, read as `kind` reads it.
std::optional<json> parse_as(SettingKind kind, std::string_view text) {
    switch (kind) {
        case SettingKind::flag:
            // Only these two spellings count; "1" or "True" is refused.
            if (text == "true") return json(true);
            if (text == "false") return json(false);
            return std::nullopt;
        case SettingKind::integer: {
            int v = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars stops at the first character it cannot use, so without the check on end
            // "12x" would read as 12. Empty text and values outside int come back as errors.
            if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
            return json(v);
        }
        case SettingKind::number: {
            double v = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars also reads "inf" and "nan", which the finite check turns away.
            if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(v))
                return std::nullopt;
            return json(v);
        }
        case SettingKind::text:
            // Taken as it stands: quotes typed around the value become part of it, and an empty
            // value is allowed.
            return json(std::string(text));
        case SettingKind::texts: {
            // With false as the last argument a parse failure gives a discarded value instead of
            // an exception.
            json list = json::parse(text, nullptr, false);
            if (list.is_discarded() || !is_texts(list)) return std::nullopt;
            return list;
        }
    }
    return std::nullopt;
}

}  // namespace

const char* setting_kind_name(SettingKind kind) {
    switch (kind) {
        case SettingKind::flag:
            return "true/false";
        case SettingKind::integer:
            return "integer";
        case SettingKind::number:
            return "number";
        case SettingKind::text:
            return "text";
        case SettingKind::texts:
            return "list of texts";
    }
    return "?";
}

// An integer outside int is no setting at all: 3000000000 gives nullopt, while 3000000000.0 is a
// number.
std::optional<SettingKind> setting_kind_of(const json& value) {
    if (value.is_boolean()) return SettingKind::flag;
    if (fits_int(value)) return SettingKind::integer;
    if (value.is_number_float() && std::isfinite(value.get<double>())) return SettingKind::number;
    if (value.is_string()) return SettingKind::text;
    if (is_texts(value)) return SettingKind::texts;
    return std::nullopt;
}

void Settings::load_base(const std::filesystem::path& file, const std::string& shown,
                         std::vector<std::string>& errors) {
    read_layer(file, shown, true, errors);
}

void Settings::load_overlay(const std::filesystem::path& file, const std::string& shown,
                            std::vector<std::string>& errors) {
    read_layer(file, shown, false, errors);
}

void Settings::read_layer(const std::filesystem::path& file, const std::string& shown, bool base,
                          std::vector<std::string>& errors) {
    // Every early return below leaves the settings as they were and adds one error line, with $
    // standing for the whole document.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(shown + ": $: expected a readable settings file, got none");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(shown + ": $: expected JSON, got text that does not parse");
        return;
    }
    if (!doc.is_object()) {
        errors.push_back(shown + ": $: expected a record of settings, got " + describe_json(doc));
        return;
    }
    walk(doc, "", shown, base, errors);
}

// Calls itself for nested records, carrying the path so far in prefix. A bad entry is reported and
// skipped, and its neighbours are still read.
void Settings::walk(const json& record, const std::string& prefix, const std::string& shown,
                    bool base, std::vector<std::string>& errors) {
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        // A dot inside a name would make two paths collide: {"a.b": 1} and {"a": {"b": 1}} would
        // both become a.b.
        if (it.key().empty() || it.key().find('.') != std::string::npos) {
            errors.push_back(shown + ": " + key + ": expected a name without dots, got " +
                             quote(it.key()));
            continue;
        }
        if (it->is_object()) {
            // In an overlay a record may not stand where a setting is known. The kind lookup below
            // cannot miss, because values_ and kinds_ gain their keys together. Unknown names
            // inside other records are caught by set at each value.
            if (!base && has(key)) {
                errors.push_back(shown + ": " + key + ": expected " +
                                 expected_kind(kinds_.find(key)->second) + ", got a record");
                continue;
            }
            walk(*it, key, shown, base, errors);
            continue;
        }
        if (base) {
            // The way the base file writes a value fixes its kind for good: 1 makes an integer
            // setting that refuses 1.5 later, 1.0 makes a number setting that takes both.
            const auto kind = setting_kind_of(*it);
            if (!kind) {
                errors.push_back(
                    shown + ": " + key +
                    ": expected true/false, a number, a text or a list of texts, got " +
                    describe_json(*it));
                continue;
            }
            // Both tables must be written together; walk and checked look a key up in one after
            // finding it in the other.
            kinds_[key] = *kind;
            values_[key] = *it;
            continue;
        }
        // set knows neither file nor key path to show, so its text is completed here.
        if (const std::string problem = set(key, *it); !problem.empty())
            errors.push_back(shown + ": " + key + ": " + problem);
    }
}

std::string Settings::set(std::string_view key, const json& value) {
    const auto kind = kinds_.find(key);
    if (kind == kinds_.end()) return "expected a known setting, got an unknown key";
    // A refused value leaves the old one in place.
    if (!fits(kind->second, value))
        return "expected " + expected_kind(kind->second) + ", got " + describe_json(value);
    // A number setting keeps reading as a number when given as an integer.
    values_[std::string(key)] =
        kind->second == SettingKind::number ? json(value.get<double>()) : value;
    return {};
}

void Settings::apply_assignment(std::string_view assignment, std::vector<std::string>& errors) {
    // Splits at the first equals sign, so the value may hold more of them: a=b=c sets a to "b=c".
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        errors.push_back("--set: " + quote(assignment) + ": expected key=value");
        return;
    }
    const std::string key(assignment.substr(0, eq));
    const std::string_view text = assignment.substr(eq + 1);
    // The kind has to be known before the text can be read: 5 becomes a number, an integer or a
    // text depending on the key.
    const auto kind = kinds_.find(key);
    if (kind == kinds_.end()) {
        errors.push_back("--set: " + key + ": expected a known setting, got an unknown key");
        return;
    }
    const auto value = parse_as(kind->second, text);
    if (!value) {
        errors.push_back("--set: " + key + ": expected " + expected_kind(kind->second) + ", got " +
                         quote(text));
        return;
    }
    // parse_as has already produced a value of the right kind, with numbers as doubles, so set's
    // check is not needed again.
    values_[key] = *value;
}

// Throws on an unknown key, unlike set, which returns the problem as text.
SettingKind Settings::kind(std::string_view key) const {
    const auto it = kinds_.find(key);
    if (it == kinds_.end()) throw SettingsError("no setting " + quote(key));
    return it->second;
}

// Shared by the typed getters. Kinds must match exactly: number() on an integer setting throws,
// even though a number setting accepts an integer value.
const json& Settings::checked(std::string_view key, SettingKind wanted) const {
    const SettingKind have = kind(key);
    if (have != wanted) {
        throw SettingsError("setting " + quote(key) + " is a " + setting_kind_name(have) +
                            ", not a " + setting_kind_name(wanted));
    }
    // kind() has already thrown for an unknown key, so this lookup finds an entry.
    return values_.find(key)->second;
}

bool Settings::flag(std::string_view key) const {
    return checked(key, SettingKind::flag).get<bool>();
}

int Settings::integer(std::string_view key) const {
    return checked(key, SettingKind::integer).get<int>();
}

double Settings::number(std::string_view key) const {
    return checked(key, SettingKind::number).get<double>();
}

// Refers to the stored text itself, so copy it if the setting may be changed while the text is in
// use.
const std::string& Settings::text(std::string_view key) const {
    return checked(key, SettingKind::text).get_ref<const std::string&>();
}

// Builds a new vector on each call, which later changes to the setting do not touch.
std::vector<std::string> Settings::texts(std::string_view key) const {
    return checked(key, SettingKind::texts).get<std::vector<std::string>>();
}

}  // namespace lf
