// Observer: writes down what happens in a mission as a player would tell it, with the game time
// of each event: the waves, the bomb, kills, damage, medikits, the defuse, the panels, coins and
// every saved key that changed. It reads the scene and the save; it changes nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/scene_lookup.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"

namespace lf {

struct MissionTally {
    std::string ending;   // "defused", "killed", "bomb", or "timeout" when none came
    double time = 0.0;    // game seconds from the start to the ending
    float damage = 0.0f;  // health lost, in gauge units (1 is a full gauge)
    int kills = 0;
    int medikits = 0;
};

class Observer {
  public:
    explicit Observer(World& world);

    // Looks at the world after a frame; new events go to the transcript.
    void watch();
    void note(const std::string& what);  // an event told by someone else (the bot)

    const std::vector<std::string>& transcript() const { return lines_; }
    const MissionTally& tally() const { return tally_; }
    bool ended() const { return !tally_.ending.empty(); }

  private:
    void event(const std::string& what);
    std::string text_of(const char* name);

    World& world_;
    SceneLookup scene_;
    std::vector<std::string> lines_;
    MissionTally tally_;
    double started_at_ = -1.0;
    std::size_t soldiers_ = 0;
    std::size_t wave_line_ = ~std::size_t{0};
    std::size_t wave_size_ = 0;
    double wave_time_ = 0.0;
    bool bomb_seen_ = false;
    bool bomb_gone_ = false;
    float health_ = -1.0f;
    std::string kills_;
    std::string medikits_;
    std::map<std::string, bool> panels_;
    std::shared_ptr<Prefs::ChangeFeed> saved_;
};

}  // namespace lf
