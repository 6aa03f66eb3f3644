#include "game/menu/Click_Pattern.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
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
    screen.game_object().set_active(true);
    run_for(0.2);
    EXPECT_TRUE(screen.acted.empty());
}

}  // namespace
