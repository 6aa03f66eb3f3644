// ClipCatalogue: the sound clips a run knows, by name, with their lengths in seconds, so that
// a headless run knows how long a clip plays. Read from assets/sounds/clips.json:
//   { "clips": { "ButtonClick": { "length": 0.25 }, "MenuMusic": { "length": 95.5 },
//               "BombPlanted": { "length": 2.5, "voice_over": true } } }
// A name is an asset name (see is_asset_name); a length is a number above 0. A voice-over (the
// radio's words, heard over everything) has the rest of the mix duck under it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lf {

class ClipCatalogue {
  public:
    // Every problem is appended to `errors` as "FILE: JSON-PATH: what was expected"; the clips
    // that read cleanly are kept.
    static ClipCatalogue parse(const nlohmann::json& doc, const std::string& file,
                               std::vector<std::string>& errors);

    void add(std::string name, double length, bool voice_over = false) {
        if (voice_over) voice_overs_.insert(name);
        lengths_[std::move(name)] = length;
    }
    std::optional<double> length(std::string_view name) const;
    bool voice_over(std::string_view name) const { return voice_overs_.contains(name); }
    const std::map<std::string, double, std::less<>>& all() const { return lengths_; }

  private:
    std::map<std::string, double, std::less<>> lengths_;
    std::set<std::string, std::less<>> voice_overs_;
};

}  // namespace lf
