#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "kits/ads/stand_in.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

TEST_F(WindowTest, TheMainMenuShowsItsButtonsAndAClickOnPlayOpensTheMissionSelection) {
    open("Main_MenuS");
    ASSERT_TRUE(shows("Play"));
    const ScreenRect play = game().layout().find("Play")->rect;
    const Picture before = game().picture();
    EXPECT_GT(colour_count(before, play), 8) << "the Play button's label is drawn";
    click("Play");
    run_for(0.5);
    EXPECT_FALSE(shows("Play")) << "the main menu gave way";
    EXPECT_TRUE(world().find_path("Canvas/MissionSelection")->active_in_hierarchy());
}

class Clickable : public Behaviour {
  public:
    void on_click() override { ++clicks; }
    int clicks = 0;
};

TEST_F(WindowTest, AClickOutsideTheCanvasReachesTheColliderTheCameraSees) {
    GameObject& eye = world().create_object("Eye");
    eye.add_component<Camera>();
    eye.set_tag("MainCamera");
    GameObject& target = world().create_object("Target");
    target.transform().local_position = {0.0f, 0.0f, 5.0f};
    target.add_component<BoxCollider>();
    auto& clickable = target.add_component<Clickable>();
    run_frames(1);
    const glm::ivec2 size = game().window().size();
    click_at(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
    EXPECT_EQ(clickable.clicks, 1);
    click_at(10.0f, 10.0f);
    EXPECT_EQ(clickable.clicks, 1) << "a click beside it misses";
}

TEST_F(WindowTest, F1ShowsTheLogInTheConsole) {
    open("Main_MenuS");
    world().log().debug("console probe line");
    const Picture closed = game().picture();
    key(SDLK_F1);
    ASSERT_TRUE(game().console().open());
    const Picture open = game().picture();
    const ScreenRect top{0.0f, 0.0f, static_cast<float>(open.width),
                         static_cast<float>(open.height) * 0.5f};
    EXPECT_GT(count_near(open, top, 0x000000, 40), count_near(closed, top, 0x000000, 40))
        << "the console darkens the top half";
    EXPECT_EQ(game().console().lines().back().text, "console probe line");
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

TEST_F(WindowTest, AnAdsPlaceholderCardShowsItsLabelAndClosesOnAClickOrAfterTwoSeconds) {
    open("Main_MenuS");
    auto& ads = world().service<ads::StandIn>();
    bool closed = false;
    ads.open_card("Interstitial default", [&] { closed = true; });
    const Picture p = game().picture();
    const ScreenRect middle{static_cast<float>(p.width) * 0.5f - 200.0f,
                            static_cast<float>(p.height) * 0.5f - 100.0f, 400.0f, 200.0f};
    EXPECT_GT(count_near(p, middle, 0xEDEDE6, 6), 20000) << "the card's face fills the middle";
    EXPECT_GT(colour_count(p, middle), 8) << "the card's label is drawn";
    const CanvasElement* play = game().layout().find("Play");
    ASSERT_TRUE(play);
    click("Play");
    EXPECT_TRUE(ads.cards().empty()) << "the click closed the card";
    EXPECT_TRUE(shows("Play")) << "and went no further than the card";

    run_for(3.5);  // the menu's own video request, 1 s after it opens, comes and goes
    ASSERT_TRUE(ads.cards().empty());
    ads.open_card("Rewarded video getFreeCoins");
    run_for(1.9);
    EXPECT_EQ(ads.cards().size(), 1u);
    run_for(0.2);
    EXPECT_TRUE(ads.cards().empty()) << "a card closes itself after 2 s";
}

}  // namespace
}  // namespace lf::test
