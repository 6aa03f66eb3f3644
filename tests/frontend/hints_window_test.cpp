// What the mission screen tells a newcomer, through the mouse and keys: the key to press on an
// empty clip and at the defuse prompt, the fall when the health runs out, and a press of the
// fire button as the failure panel comes up not taken for a click on the panel.
#include <algorithm>

#include "engine/core/game_object.h"
#include "frontend/hud_overlay.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

class HintsWindowTest : public WindowTest {
  protected:
    bool hints(std::string_view words) {
        const auto& said = game().hud_hints();
        return std::find(said.begin(), said.end(), words) != said.end();
    }
    // Start pressed, the mouse taken for looking.
    void start_looking() {
        open("GamePlayRegion01");
        script("seed 4\nmouse click Start\nwait 0.5\nmouse click 640 360\n");
        ASSERT_TRUE(game().mouse_captured());
    }
};

TEST_F(HintsWindowTest, AnEmptyClipAndTheDefusePromptSayWhatToPress) {
    start_looking();
    // A fresh save holds the pistol alone; its last round fired, the trigger only clicks.
    const auto fire_last_round = [&](int reserve) {
        script("set Weapon.reserve_ammo " + std::to_string(reserve) +
               "\nset Weapon.ammo_in_clip 1\nmouse down\nwait 0.5\nmouse up\nwait 0.1\n"
               "expect field Weapon.ammo_in_clip 0\n");
    };
    fire_last_round(48);
    EXPECT_TRUE(hints("R  reload")) << "the clip fired dry, rounds in reserve";
    script("key tap r\nwait 1.5\n");
    EXPECT_TRUE(game().hud_hints().empty()) << "reloaded, nothing to say";
    fire_last_round(0);
    EXPECT_TRUE(hints("Out of ammo")) << "nothing left to reload from";

    script("call GameController.activate_Bomb\nwait 0.5\n");
    EXPECT_FALSE(hints(defuse_hint)) << "away from the bomb";
    script("move //PlayerController to //BombZone\nwait 0.3\nexpect active //DefusePrompt true\n");
    EXPECT_TRUE(hints(defuse_hint)) << "at the bomb, beside the prompt";
    EXPECT_TRUE(hints(defuse_warning)) << "with why to clear the soldiers first";
    script("key tap e\nwait 0.3\nexpect active //LoaderText true\n");
    EXPECT_FALSE(hints(defuse_hint)) << "the gauge runs and shows its own words";
}

TEST_F(HintsWindowTest, AFallDarkensTheScreenAndFireDoesNotPressThePanel) {
    start_looking();
    const auto centre_red = [&] {
        const Picture p = game().picture();
        const std::uint32_t c = p.rgb(p.width / 2, p.height / 3);
        return std::pair{static_cast<int>(c >> 16), static_cast<int>(c & 0xff)};
    };
    const auto [red_alive, blue_alive] = centre_red();
    EXPECT_LT(red_alive, blue_alive) << "the sky ahead, before the fall";
    // Firing as the last hits land: the player still holds the button as the panel comes up.
    script(
        "mouse down\nwait 0.2\n"
        "call GameController.Damge_Player_Health 25\ncall GameController.Damge_Player_Health 25\n"
        "call GameController.Damge_Player_Health 25\ncall GameController.Damge_Player_Health 25\n"
        "wait 0.15\n");
    const auto [red_fallen, blue_fallen] = centre_red();
    EXPECT_GT(red_fallen, blue_fallen) << "dark red over the view as the player falls";
    script("wait 0.15\nmouse up\nexpect active //FailedPanel true\n");
    EXPECT_FALSE(game().mouse_captured()) << "the panel gives the mouse back";
    // The next press comes at once, where the pointer was (Restart lies near the middle).
    click("Restart");
    script("wait 0.8\nexpect active //FailedPanel true\n");
    EXPECT_FALSE(shows("Start")) << "a press meant as fire restarts nothing";
    click("Restart");
    script("wait 1\n");
    EXPECT_TRUE(shows("Start")) << "a click once the panel is up restarts the level";
    EXPECT_EQ(death_veil_alpha(death_veil_seconds), 0.0f) << "and the veil is gone by then";
}

}  // namespace
}  // namespace lf::test
