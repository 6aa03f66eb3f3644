// The campaign bot plays from an empty save through the menu's buttons: its first levels repeat
// themselves from a seed, and a weapon bought through the store's buttons is in the player's
// hands in the next mission.
#include "app/autoplay/campaign.h"

#include <string>

#include <gtest/gtest.h>

#include "app/autoplay/bot.h"
#include "app/autoplay/campaign_table.h"
#include "app/autoplay/menu_bot.h"
#include "app/autoplay/scene_lookup.h"
#include "engine/core/game_object.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "kits/shooter/weapons.h"

namespace {

// One step of game time. The loops below count frames by it, so 60 * 20 frames are 20 seconds.
constexpr double frame = 1.0 / 60.0;

std::string joined(const lf::CampaignRun& run) {
    std::string all;
    for (const auto& line : run.transcript) all += line + "\n";
    return all;
}

// Plays a whole campaign run from the start on each call, so two calls with equal arguments can be
// compared line for line.
lf::CampaignRun first_levels(std::uint64_t seed, int levels) {
    lf::CampaignOptions options;
    options.session.seed = seed;
    options.levels = levels;
    options.attempts_a_level = 2;
    return lf::play_campaign(options);
}

TEST(Campaign, FirstLevelsRepeatFromASeedThroughTheMenu) {
    const lf::CampaignRun first = first_levels(3, 2);
    // Losing is a fair outcome for the bot: a run that stopped because a level was "not won" still
    // passes, while any other reason to stop fails here.
    ASSERT_TRUE(first.stopped.empty() || first.stopped.find("not won") != std::string::npos)
        << first.stopped << "\n"
        << joined(first);
    const std::string transcript = joined(first);
    // Each step is looked for on its own, so this proves that the taps happened, not their order.
    for (const char* step :
         {"menu: tapped MainMenu/Daily_Reward", "menu: tapped DailyReward/Days/Day1",
          "menu: tapped TopBar/Store", "menu: tapped MainMenu/Play",
          "menu: tapped MissionSelection/Mission1", "menu: tapped LevelSelection/Level1",
          "menu: tapped LevelSelection/Next", "mission 1 level 1, attempt 1"})
        EXPECT_NE(transcript.find(step), std::string::npos) << step << "\n" << transcript;
    ASSERT_FALSE(first.levels.empty());
    EXPECT_EQ(first.levels.front().coins_before, 100) << "the first day's reward";

    EXPECT_EQ(joined(first_levels(3, 2)), transcript);
    EXPECT_NE(joined(first_levels(4, 2)), transcript);
}

// Taps a button found by its path below the canvas and lets the screen answer.
void tap(lf::World& world, const std::string& path) {
    // The assertions here return from tap alone: after a failed tap the calling test is marked
    // failed but runs on to its next line.
    lf::SceneLookup scene(world);
    lf::GameObject* object = scene.at(path);
    ASSERT_NE(object, nullptr) << path;
    lf::Button* button = object->get_component<lf::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->click()) << path;
    // Twenty frames, a third of a second, pass before the next path is looked up, as a tap may
    // change which screen is showing.
    for (int i = 0; i < 20; ++i) world.step(frame);
}

// One way through the store's screens to the same rifle; both ways must leave the same coins,
// unlock and weapon.
struct Purchase {
    const char* name;
    std::vector<std::string> taps;  // from the main menu, Store tapped already
};

// GoogleTest finds this by the argument's type and prints the name on failure, instead of the
// struct's raw bytes.
void PrintTo(const Purchase& c, std::ostream* os) {
    *os << c.name;
}

class StorePurchase : public ::testing::TestWithParam<Purchase> {};

TEST_P(StorePurchase, ReachesTheNextMissionsWeapons) {
    lf::SessionOptions session;
    session.seed = 1;
    std::unique_ptr<lf::World> world = lf::make_world(session);
    // The coins are set before the menu scene opens. The rifle takes 500 of the 600, which leaves
    // the 100 checked below.
    world->prefs().set_int("Gold", 600);
    ASSERT_TRUE(world->open_scene("Main_MenuS"));
    world->step(frame);
    tap(*world, "TopBar/Store");
    for (const auto& path : GetParam().taps) tap(*world, path);
    EXPECT_EQ(world->prefs().get_int("Gold", 0), 100);
    EXPECT_EQ(world->prefs().get_int("unlockedRapture", 0), 1);

    // Back to the main menu and into mission 1 by the buttons.
    tap(*world, "TopBar/Back");
    // One Back may lead only as far as the store itself, depending on the route taken; the second
    // is tapped only while the store is still showing.
    if (lf::SceneLookup(*world).at("Store")->active_in_hierarchy()) tap(*world, "TopBar/Back");
    lf::MenuBot menu(*world, lf::MenuVisit{1, 1, false, -1});
    // The menu bot gets at most 20 seconds of game time; the loop ends early once the scene
    // changes, and otherwise the assertion below prints where it got stuck.
    for (int i = 0; i < 60 * 20 && world->scene_name() == "Main_MenuS"; ++i) {
        menu.act();
        world->step(frame);
    }
    ASSERT_EQ(world->scene_name(), "GamePlayRegion01") << menu.stuck();
    EXPECT_TRUE(menu.bought().empty()) << "nothing left to buy for 100 coins";

    lf::Bot bot(*world, 1);
    // One second of play, in which the bot has time to draw the rifle that current_index is
    // checked for.
    for (int i = 0; i < 60; ++i) {
        bot.act(frame);
        world->step(frame);
    }
    lf::GameObject* player = world->find("PlayerController");
    ASSERT_NE(player, nullptr);
    const auto* weapons = player->get_component<lf::shooter::PlayerWeapons>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->weapons().size(), 2u) << "the pistol and the weapon bought";
    // The weapon is recognised by its fire rate; index 1 is the place after the pistol.
    EXPECT_EQ(weapons->weapons()[1]->fire_rate, 9.0f) << "the Rapture rifle";
    EXPECT_EQ(weapons->current_index(), 1) << "the bot draws the rifle";
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Campaign, StorePurchase,
    ::testing::Values(Purchase{"StoreWeaponsPanel",
                               {"Store/Weapons/Rapture", "Store/Result/CongratsButtons/OK"}},
                      Purchase{"WeaponsScreen",
                               {"Store/Weapons/WeaponsScreen", "Weapons/Rapture/Buy",
                                "Weapons/Result/OK", "TopBar/Back"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuBot, ARichVisitBuysByThePolicyAndStillReachesTheMission) {
    lf::SessionOptions session;
    std::unique_ptr<lf::World> world = lf::make_world(session);
    world->prefs().set_int("Gold", 20000);
    ASSERT_TRUE(world->open_scene("Main_MenuS"));
    lf::MenuBot menu(*world, lf::MenuVisit{1, 1, false, 0});
    // Up to 3600 frames, a minute of game time, but a bot that reports itself stuck ends the loop
    // at once.
    for (int i = 0; i < 60 * 60 && world->scene_name() == "Main_MenuS" && menu.stuck().empty();
         ++i) {
        menu.act();
        world->step(frame);
    }
    ASSERT_EQ(world->scene_name(), "GamePlayRegion01") << menu.stuck();
    const std::vector<std::string> policy = {"Rapture",  "Medikit", "Medikit", "M16",     "Shotgun",
                                             "Grenades", "A400",    "MP44",    "Silencer"};
    // The comparison covers order and repeats: the two Medikits must come second and third.
    EXPECT_EQ(menu.bought(), policy);
    // Two Medikits at 200 and 8800 for the other seven purchases leave 10800 coins.
    EXPECT_EQ(world->prefs().get_int("Gold", 0), 20000 - 8800 - 2 * 200);
    EXPECT_EQ(world->prefs().get_int("Madikit", 0), 1 + 2) << "the first visit's gift and two";
    // The default of -1 keeps a missing key from passing for a weapon's id.
    EXPECT_EQ(world->prefs().get_int("WeaponsId", -1), 6) << "the last weapon equipped";
}

// Feeds hand-made levels of mission 1 to the table, so that every figure in the goal lines can be
// worked out from the loop below.
TEST(CampaignTable, GoalsNameTheGapPerMission) {
    lf::CampaignRun run;
    run.finished = true;
    for (int l = 1; l <= lf::campaign_levels; ++l) {
        lf::CampaignLevel level;
        level.mission = 1;
        level.level = l;
        // Level 3 alone is lost at first and won on the second attempt, which makes it the lowest
        // level at 0 %.
        level.attempts = l == 3 ? 2 : 1;
        level.won = true;
        level.first_won = l != 3;
        // Times rise by a second a level, so the mean of the last five is that of the middle one:
        // 63 s is 40 + 23.
        level.first_time = 40.0 + l;
        // Odd levels carry 0.2 damage and even ones none, yet the line is still expected to read
        // "hurt in 0 %".
        level.first_damage = l % 2 ? 0.2f : 0.0f;
        run.levels.push_back(level);
    }
    // The same run counted twice keeps the percentages at 0 or 100 and gives the "2 of 2" in the
    // last line.
    const lf::CampaignTable table = lf::tabulate({run, run});
    const std::vector<std::string> goals = lf::balance_goals(table);
    ASSERT_EQ(goals.size(), 8u);
    EXPECT_NE(goals[0].find("GAP lowest level 3 at 0 %"), std::string::npos) << goals[0];
    EXPECT_NE(goals[0].find("GAP hurt in 0 %"), std::string::npos) << goals[0];
    EXPECT_NE(goals[0].find("level 1 first try 100 %"), std::string::npos) << goals[0];
    EXPECT_NE(goals[0].find("last five levels 100 %, 63 s"), std::string::npos) << goals[0];
    EXPECT_EQ(goals[1], "mission 2: not reached");
    // The runs hold no level past mission 1, so this count comes from their finished flag and not
    // from the levels listed.
    EXPECT_EQ(goals.back(), "campaign: finished by 2 of 2 runs (goal all)");
}

}  // namespace
