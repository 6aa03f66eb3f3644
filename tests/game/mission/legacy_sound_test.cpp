// The legacy sound manager in the mission scenes: each scene places one, a mission keeps the one
// the player came with (the legacy menu's, or its own from an earlier opening), and the mission's
// set-up, the older HUD and the older results screen reach it by name.
#include "engine/audio/audio_source.h"
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "game/mission/GameOverController.h"
#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

class LegacySound : public MissionTest {
  protected:
    GameObject& manager() {
        const auto all = named("SoundController");
        EXPECT_EQ(all.size(), 1u) << "one legacy sound manager";
        return *all.front();
    }
    AudioSource& music() { return *manager().get_component<AudioSource>(); }
    AudioSource& buttons() {
        return *object("SoundController/Buttons").get_component<AudioSource>();
    }
};

TEST_F(LegacySound, AMissionOpenedDirectlyKeepsItsOwnManagerAcrossOpenings) {
    open_mission();
    const Ref<GameObject> first(manager());
    EXPECT_TRUE(first->survives_loads());
    EXPECT_FALSE(music().is_playing()) << "the menu track belongs to the legacy menu";
    EXPECT_EQ(prefs().get_int(Saved_Keys::enableSound, -1), 1);

    open_mission();
    EXPECT_TRUE(first.alive());
    EXPECT_EQ(&manager(), first.get()) << "the reopened scene's copy left";

    // The older HUD's restart clicks on it on the way to the region loader.
    mission().restartMethod();
    EXPECT_TRUE(buttons().is_playing());
}

TEST_F(LegacySound, TheLegacyMenusManagerComesAlongAsItWasAndTheMissionsCopyLeaves) {
    prefs().set_int(Saved_Keys::enableSound, 0);
    open("Menu");
    run_frames(1);
    const Ref<GameObject> from_menu(manager());
    ASSERT_TRUE(music().is_playing());
    ASSERT_TRUE(music().mute());

    open_mission();
    EXPECT_EQ(&manager(), from_menu.get());
    EXPECT_TRUE(music().is_playing()) << "the menu track plays until the run starts";
    EXPECT_TRUE(music().mute()) << "the leaving copy switched nothing";
    EXPECT_EQ(prefs().get_int(Saved_Keys::enableSound, -1), 0);

    ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
    run_frames(1);
    EXPECT_FALSE(music().is_playing()) << "set-up stops the music";

    // The older results screen brings the menu track back; its menu button removes the manager,
    // so the legacy menu starts with its own.
    object("Canvas/ResultsScreen").set_active(true);
    run_frames(1);
    EXPECT_TRUE(music().is_playing());
    world.find_first<GameOverController>()->mainMenuMethod();
    run_frames(1);
    ASSERT_EQ(world.scene_name(), "Menu");
    EXPECT_FALSE(from_menu.alive());
    EXPECT_TRUE(manager().survives_loads());
    EXPECT_TRUE(music().is_playing());
}

}  // namespace
}  // namespace lf::test
