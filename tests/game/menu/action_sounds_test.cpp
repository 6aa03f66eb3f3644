// What a player hears for what he does in the menu besides the button's click: a purchase made
// or refused for want of coins, in the store, on the weapons screen and for a locked mission, and
// the daily reward claimed; each its own clip, and none with the sound switched off.
#include <functional>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio.h"
#include "engine/store/prefs.h"
#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "tests/game/menu/menu_fixture.h"

namespace lf::test {
namespace {

class ActionSounds : public MenuTest {
  protected:
    void SetUp() override {}
    // The clips started since `from` records.
    std::vector<std::string> heard_since(std::size_t from) {
        std::vector<std::string> clips;
        const auto& records = world.service<AudioService>().headless()->records();
        for (std::size_t i = from; i < records.size(); ++i) {
            if (records[i].kind != AudioRecord::Kind::stop && records[i].heard > 0.0f)
                clips.push_back(records[i].clip);
        }
        return clips;
    }
    std::size_t record_count() {
        return world.service<AudioService>().headless()->records().size();
    }
};

struct ActionCase {
    const char* action;
    int gold;
    std::vector<const char*> taps;  // the last one is the action
    const char* clip;               // what it sounds besides the click
};

TEST_F(ActionSounds, EachPurchaseAndTheDailyClaimSoundItsOutcome) {
    const std::vector<ActionCase> cases{
        {"a medikit pack bought",
         1000,
         {"Canvas/TopBar/Store", "Canvas/Store/Tabs/Items", "Canvas/Store/Items/Medikit5"},
         "Purchase_Done"},
        {"a medikit pack without the coins",
         100,
         {"Canvas/TopBar/Store", "Canvas/Store/Tabs/Items", "Canvas/Store/Items/Medikit5"},
         "Purchase_Refused"},
        {"a weapon bought on the weapons screen",
         1500,
         {"Canvas/TopBar/Store", "Canvas/Store/Weapons/WeaponsScreen", "Canvas/Weapons/A400/Buy"},
         "Purchase_Done"},
        {"a weapon a coin short",
         1499,
         {"Canvas/TopBar/Store", "Canvas/Store/Weapons/WeaponsScreen", "Canvas/Weapons/A400/Buy"},
         "Purchase_Refused"},
        {"a locked mission bought",
         2500,
         {"Canvas/MainMenu/Play", "Canvas/MissionSelection/Mission3"},
         "Purchase_Done"},
        {"a locked mission without the coins",
         0,
         {"Canvas/MainMenu/Play", "Canvas/MissionSelection/Mission3"},
         "Purchase_Refused"},
        {"the daily reward claimed",
         0,
         {"Canvas/MainMenu/Daily_Reward", "Canvas/DailyReward/Days/Day1"},
         "Reward_Claim"},
    };
    const char* outcomes[] = {"Purchase_Done", "Purchase_Refused", "Reward_Claim"};
    // Two days on for each case, so that the daily reward is due again.
    DateTime now{2027, 3, 1, 9, 0, 0};
    int claims = 0;
    for (const bool sound_on : {true, false}) {
        for (const ActionCase& c : cases) {
            SCOPED_TRACE(std::string(c.action) + (sound_on ? "" : ", sound off"));
            prefs().set_int("Gold", c.gold);
            // Nothing bought yet.
            prefs().set_int("Weapon_Sub_Item4", 0);
            prefs().set_int("unlockA400", 0);
            prefs().set_int("UnlockedMissions", 1);
            now = now.plus_seconds(2 * 86400.0);
            world.platform().clock.set(now);
            prefs().set_int("SoundValue", sound_on ? 0 : 1);
            // The last case's result dialog closed, as its OK does.
            Constants::isDialougeScreen = false;
            MenuTest::SetUp();
            if (Constants* settings = Game_Controller::Instance().ref_Constants.get())
                settings->_Set_Sound_Status(sound_on ? 0 : 1);
            for (std::size_t i = 0; i + 1 < c.taps.size(); ++i) tap(c.taps[i]);
            std::string last = c.taps.back();
            // Each claim opens the next day of the cycle.
            if (last.ends_with("Day1")) last.back() = static_cast<char>('1' + claims++);
            const std::size_t before = record_count();
            tap(last);
            const auto clips = heard_since(before);
            for (const char* outcome : outcomes) {
                const bool played = std::find(clips.begin(), clips.end(), outcome) != clips.end();
                EXPECT_EQ(played, sound_on && outcome == std::string(c.clip)) << outcome;
            }
            if (sound_on) {
                EXPECT_NE(std::find(clips.begin(), clips.end(), "ButtonClick"), clips.end())
                    << "the button's own click";
            }
        }
    }
}

}  // namespace
}  // namespace lf::test
