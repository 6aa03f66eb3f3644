// Settings: the one reader of assets/config/*.json. Behaviours ask this world service for a
// value by its dotted key ("ads.rewarded.game_id"); nothing else parses the files.
//
// Layers, each over the one before:
//   1. assets/config/settings.json  defines every setting: its key (the path of nested records
//                                   joined by dots) and its kind (the kind of its value)
//   2. assets/config/dev.json       the development profile: every address on loopback
//   3. --config FILE ...            more files of the same shape as dev.json
//   4. --set key=value ...          one value each, written as the key's kind reads
// A later layer may only change known keys, keeping their kind (an integer is a fine number).
// Kinds: true/false, integer, number, text, list of texts. A problem is an error line
// "FILE: KEY: what was expected" ("--set: KEY: ..." for the command line).
//
// Use from game code:  lf::world().service<lf::Settings>().text("leaderboard.id")
// A key that is not defined, or read as another kind, throws SettingsError naming it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace lf {

class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class SettingKind { flag, integer, number, text, texts };

const char* setting_kind_name(SettingKind kind);

// The kind a base file's value gives its key; nullopt for a value that is no setting.
std::optional<SettingKind> setting_kind_of(const nlohmann::json& value);

class Settings final : public WorldService {
  public:
    Settings() = default;
    explicit Settings(World&) {}

    // Every step appends its problems to `errors` and keeps what read cleanly.
    // `shown` is how error lines name the file.
    void load_base(const std::filesystem::path& file, const std::string& shown,
                   std::vector<std::string>& errors);
    void load_overlay(const std::filesystem::path& file, const std::string& shown,
                      std::vector<std::string>& errors);
    // "key=value"; the value is read as the key's kind (a list as a JSON list of texts).
    void apply_assignment(std::string_view assignment, std::vector<std::string>& errors);
    // A value from code (tests, scenario steps), checked as a file's would be. Returns the
    // problem ("expected ..., got ..."), empty when the value was taken.
    std::string set(std::string_view key, const nlohmann::json& value);

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    SettingKind kind(std::string_view key) const;
    bool flag(std::string_view key) const;
    int integer(std::string_view key) const;
    double number(std::string_view key) const;
    const std::string& text(std::string_view key) const;
    std::vector<std::string> texts(std::string_view key) const;

    // Every key, sorted, with its value as JSON.
    const std::map<std::string, nlohmann::json, std::less<>>& all() const { return values_; }

  private:
    const nlohmann::json& checked(std::string_view key, SettingKind wanted) const;
    void read_layer(const std::filesystem::path& file, const std::string& shown, bool base,
                    std::vector<std::string>& errors);
    void walk(const nlohmann::json& record, const std::string& prefix, const std::string& shown,
              bool base, std::vector<std::string>& errors);

    std::map<std::string, nlohmann::json, std::less<>> values_;
    std::map<std::string, SettingKind, std::less<>> kinds_;
};

}  // namespace lf
