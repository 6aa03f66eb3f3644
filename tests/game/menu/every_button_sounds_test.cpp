// Every button a player can press on a screen answers with a sound: each screen of the newer
// menu, the legacy menu's first screen and the mission's HUD and panels, each button pressed on
// the screen afresh; a sound switch turned off is the one silent press.
#include <functional>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

class EveryButton : public WorldTest {
  protected:
    // Voices heard so far.
    std::size_t voices() {
        std::size_t heard = 0;
        for (const AudioRecord& r : world.service<AudioService>().headless()->records())
            heard += r.kind != AudioRecord::Kind::stop && r.heard > 0.0f;
        return heard;
    }
    bool sound_off() {
        return prefs().get_int("enableSound", 1) != 1 || prefs().get_int("SoundValue", 0) != 0;
    }
    // The paths of the buttons a player can press now.
    std::vector<std::string> pressable() {
        std::vector<std::string> paths;
        for (Button* b : world.find_all<Button>()) {
            if (b->interactable && b->enabled() && b->game_object().active_in_hierarchy())
                paths.push_back(b->game_object().path());
        }
        return paths;
    }
};

struct ScreenCase {
    const char* screen;
    const char* scene;
    std::vector<const char*> taps;  // to reach the screen
};

TEST_F(EveryButton, EachPressableButtonOfEachScreenSounds) {
    const std::vector<ScreenCase> cases{
        {"the legacy menu", "Menu", {}},
        {"the main menu", "Main_MenuS", {}},
        {"mission selection", "Main_MenuS", {"Canvas/MainMenu/Play"}},
        {"level selection",
         "Main_MenuS",
         {"Canvas/MainMenu/Play", "Canvas/MissionSelection/Mission1"}},
        {"the store", "Main_MenuS", {"Canvas/TopBar/Store"}},
        {"the weapons screen",
         "Main_MenuS",
         {"Canvas/TopBar/Store", "Canvas/Store/Weapons/WeaponsScreen"}},
        {"the daily reward", "Main_MenuS", {"Canvas/MainMenu/Daily_Reward"}},
        {"a mission's start", "GamePlayRegion01", {}},
        {"a mission in play", "GamePlayRegion01", {"Canvas/StartingPanel/Start"}},
        {"the pause panel", "GamePlayRegion01", {"Canvas/StartingPanel/Start", "Canvas/HUD/Pause"}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto reach = [&] {
            Constants::isDialougeScreen = false;
            world.set_time_scale(1.0f);
            // As the legacy flows do before they load the legacy menu.
            if (std::string_view(c.scene) == "Menu") {
                if (GameObject* sounds = world.find("SoundController")) world.destroy(*sounds);
            }
            open(c.scene);
            run_for(0.5);
            for (const char* tap : c.taps) {
                EXPECT_TRUE(click(tap)) << tap;
                run_for(0.5);
            }
        };
        reach();
        const auto buttons = pressable();
        EXPECT_FALSE(buttons.empty());
        for (const std::string& path : buttons) {
            reach();
            const std::size_t before = voices();
            if (!click(path)) continue;  // gone with the screen's opening
            run_for(0.2);
            if (voices() == before && sound_off()) {
                // A sound switch turned off says nothing; turned on again, it clicks.
                ASSERT_TRUE(click(path));
                run_for(0.2);
            }
            EXPECT_GT(voices(), before) << path << " is silent";
        }
    }
}

}  // namespace
}  // namespace lf::test
