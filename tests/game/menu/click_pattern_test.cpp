/*
 * Checks what happens between a button press and the action it triggers. TestScreen hands the name
 * to Start_Click, which waits and then calls Act, and the tests compare the acted list before and
 * after advancing frames or game time. ClickPattern opens no scene, while ClickSound opens the
 * menu first so that a click has a source to sound from.
 */
#include "game/menu/Click_Pattern.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "tests/support/world_fixture.h"

namespace {

using lf::test::WorldTest;

class TestScreen : public lf::Behaviour {
  public:
    std::vector<std::string> acted;
    void ButtonClicked(std::string name) { Start_Click(*this, &TestScreen::Act, std::move(name)); }

  private:
    void Act(std::string name) { acted.push_back(std::move(name)); }
};

class ClickPattern : public WorldTest {
  protected:
    TestScreen& screen = world.create_object("Screen").add_component<TestScreen>();
};

TEST_F(ClickPattern, ActsOnTheNameAfterATenthOfASecondOfGameTime) {
    screen.ButtonClicked("Play");
    // Five frames are too few for the 0.1 s wait and the sixth completes it, so the two checks
    // hold the wait from both sides.
    run_frames(5);
    EXPECT_TRUE(screen.acted.empty());
    run_frames(1);
    EXPECT_EQ(screen.acted, std::vector<std::string>{"Play"});
}

TEST_F(ClickPattern, TheWaitHoldsWhileTimeIsStopped) {
    world.set_time_scale(0.0f);
    screen.ButtonClicked("Resume");
    run_for(2.0);
    EXPECT_TRUE(screen.acted.empty());
    world.set_time_scale(1.0f);
    run_for(0.1);
    EXPECT_EQ(screen.acted, std::vector<std::string>{"Resume"});
}

TEST_F(ClickPattern, TwoQuickClicksActTwice) {
    screen.ButtonClicked("Store");
    run_frames(1);
    screen.ButtonClicked("Store");
    run_for(0.2);
    EXPECT_EQ(screen.acted, (std::vector<std::string>{"Store", "Store"}));
}

TEST_F(ClickPattern, AScreenHiddenDuringTheWaitDoesNotAct) {
    screen.ButtonClicked("Play");
    screen.game_object().set_active(false);
    // Showing the screen again before time runs proves that hiding it dropped the wait, rather
    // than the screen being inactive when the wait ended.
    screen.game_object().set_active(true);
    run_for(0.2);
    EXPECT_TRUE(screen.acted.empty());
}

class ClickSound : public WorldTest {
  protected:
    void SetUp() override { open("Main_MenuS"); }

    std::vector<std::string> one_shots() {
        std::vector<std::string> played;
        for (const auto& r : world.service<lf::AudioService>().headless()->records()) {
            if (r.kind == lf::AudioRecord::Kind::one_shot)
                played.push_back(r.source + " " + r.clip);
        }
        return played;
    }
};

TEST_F(ClickSound, AClickPlaysTheButtonSoundAtOnceWhileSoundIsOn) {
    TestScreen& screen = world.create_object("Screen").add_component<TestScreen>();
    screen.ButtonClicked("Play");
    // No frame has run since the click, so the sound comes ahead of the wait and not with the
    // action.
    EXPECT_EQ(one_shots(), std::vector<std::string>{"Sound_Controller ButtonClick"});
}

TEST_F(ClickSound, ASwitchedOffSoundKeepsTheClickSilentButTheClickStillActs) {
    prefs().set_int("SoundValue", 1);
    TestScreen& screen = world.create_object("Screen").add_component<TestScreen>();
    screen.ButtonClicked("Play");
    run_for(0.2);
    EXPECT_TRUE(one_shots().empty());
    EXPECT_EQ(screen.acted, std::vector<std::string>{"Play"});
}

}  // namespace
