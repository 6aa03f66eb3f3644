// Campaign: the whole game played by the bot from an empty save, in one world, as a player
// plays it: the newer menu (Main_MenuS) by its buttons, each mission level by level, a lost
// level tried again up to a cap of attempts ("Restart" on the failure panel, or "Home" first
// when the coins buy what the policy wants), a won one left by "Next level", or by "Home" when
// the player wants the menu (coins for the next purchase, a new day's reward, the mission's last
// level).
//
// The player plays a sitting of `levels_a_sitting` won levels a day; between sittings the
// device's clock moves on a day, so the daily reward comes due again. The clock starts at a
// fixed date so that a seed plays the same campaign on any day.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/asset_library.h"

namespace lf {

struct CampaignOptions {
    SessionOptions session;  // its seed drives the world and the bot
    int attempts_a_level = 10;
    int levels = 0;  // stop after this many levels won; 0: the whole campaign
    int levels_a_sitting = 10;
    double frame_seconds = 1.0 / 60.0;
    bool transcript = true;
    std::shared_ptr<NavMeshCache> meshes;
    std::shared_ptr<AssetLibrary::Files> files;  // shared with other runs; none: its own
};

struct CampaignLevel {
    int mission = 0;
    int level = 0;
    int attempts = 0;
    bool won = false;
    // The first attempt.
    bool first_won = false;
    double first_time = 0.0;
    float first_damage = 0.0f;
    int first_kills = 0;
    double time = 0.0;  // every attempt's game seconds, start to ending
    int coins_before = 0;
    int coins_after = 0;
    std::vector<std::string> bought;  // in the menu visit before the first attempt
};

struct CampaignRun {
    std::vector<CampaignLevel> levels;
    bool finished = false;  // every level won (or the asked number of them)
    std::string stopped;    // why it ended early
    std::vector<std::string> transcript;
    double game_seconds = 0.0;
    std::uint64_t frames = 0;
};

constexpr int campaign_missions = 7;
constexpr int campaign_levels = 25;

CampaignRun play_campaign(const CampaignOptions& options);

}  // namespace lf
