/*
 * Opens game screens in the window, feeds them pointer and key input, and checks the outcome both
 * in the layout's elements and in the pixels of the picture. An element's rectangle serves two
 * ends: it tells where to click and which pixels to measure. Preferences are written before the
 * step that depends on them, and time is run after a click so that the screen has changed by the
 * time it is checked. Advertisement cards are tried with the default settings, where none is
 * drawn, and through a fixture that switches them on, where they must neither let clicks through
 * nor swallow those beside them.
 */
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/store/prefs.h"
#include "kits/ads/stand_in.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

TEST_F(WindowTest, TheMainMenuShowsItsButtonsAndAClickOnPlayOpensTheMissionSelection) {
    open("Main_MenuS");
    ASSERT_TRUE(shows("Play"));
    const ScreenRect play = game().layout().find("Play")->rect;
    const Picture before = game().picture();
    // An evenly filled rectangle holds very few colours, so more than eight distinct ones stand
    // for lettering drawn over the button.
    EXPECT_GT(colour_count(before, play), 8) << "the Play button's label is drawn";
    click("Play");
    run_for(0.5);
    EXPECT_FALSE(shows("Play")) << "the main menu gave way";
    EXPECT_TRUE(world().find_path("Canvas/MissionSelection")->active_in_hierarchy());
}

// The middle of a rectangle, clear of a picture's rounded corners.
ScreenRect middle(const ScreenRect& r) {
    // Keeps the central half in each direction: a 100 by 40 rectangle at the origin becomes 50 by
    // 20 at (25, 10).
    return {r.x + r.width * 0.25f, r.y + r.height * 0.25f, r.width * 0.5f, r.height * 0.5f};
}

TEST_F(WindowTest, TheButtonUnderThePointerLightsUpAndALockedOneDoesNot) {
    open("Main_MenuS");
    const ScreenRect settings = middle(game().layout().find("Setting")->rect);
    // The level before the pointer arrives is the baseline for both checks: a rise of more than a
    // fifth under the pointer, and a return to within 5 % once it has left.
    const double idle = mean_level(game().picture(), settings);
    point_at(settings.x + settings.width * 0.5f, settings.y + settings.height * 0.5f);
    const double over = mean_level(game().picture(), settings);
    EXPECT_GT(over, idle * 1.2) << "the hovered button is lit";
    // Parks the pointer five units in from two edges of the window, off the button.
    point_at(5.0f, static_cast<float>(game().window().size().y) - 5.0f);
    EXPECT_NEAR(mean_level(game().picture(), settings), idle, idle * 0.05) << "and goes back";

    // With the value at 2, Level2 is the last open level and Level3 the first locked one; it is
    // set before the level selection opens.
    world().prefs().set_int("Mission1Levels", 2);
    click("Play");
    run_for(0.3);
    click("Mission1");
    run_for(0.3);
    // Takes a new picture and looks the element up at each call, so it reads the screen as it is
    // at that moment.
    const auto white_in = [&](std::string_view level) {
        return count_near(game().picture(), middle(game().layout().find(level)->rect), 0xFFFFFF,
                          40);
    };
    EXPECT_GT(white_in("Level2"), 20) << "an open level's number is bright";
    EXPECT_EQ(white_in("Level3"), 0) << "a locked one's is dimmed";
    const ScreenRect locked = middle(game().layout().find("Level3")->rect);
    const double shut = mean_level(game().picture(), locked);
    point_at(locked.x + locked.width * 0.5f, locked.y + locked.height * 0.5f);
    // The 5 % allowed here lies well under the 20 % rise asked of a lit button, so the two
    // outcomes cannot be confused.
    EXPECT_NEAR(mean_level(game().picture(), locked), shut, shut * 0.05)
        << "a locked level takes no click and does not light";
}

// Counts the clicks that reach its object, so a test can tell one click from none or from a
// doubled one.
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
    // Five units straight ahead of the camera, which keeps its default pose, so the box lies
    // behind the window's centre.
    target.transform().local_position = {0.0f, 0.0f, 5.0f};
    target.add_component<BoxCollider>();
    auto& clickable = target.add_component<Clickable>();
    run_frames(1);
    const glm::ivec2 size = game().window().size();
    click_at(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
    EXPECT_EQ(clickable.clicks, 1);
    click_at(10.0f, 10.0f);
    // The counter is cumulative: still 1 means that the second click added nothing.
    EXPECT_EQ(clickable.clicks, 1) << "a click beside it misses";
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

TEST_F(WindowTest, ByDefaultAnAdShowsNothingAndTakesNoClick) {
    open("Main_MenuS");
    auto& ads = world().service<ads::StandIn>();
    ads.open_card("Interstitial default");
    const Picture p = game().picture();
    // A drawn card would give far more: the test with cards on asks for over 20000 such pixels in
    // a part of one. The 200 leave room for menu pixels that happen to be near the colour.
    EXPECT_LT(count_near(p, game().layout().screen(), 0xEDEDE6, 6), 200) << "no card is drawn";
    EXPECT_FALSE(game().card_close());
    click("Play");
    run_for(0.5);
    EXPECT_FALSE(shows("Play")) << "the click reached Play";
}

// The same window session with cards switched on by a setting, which goes in through the options
// the session is built from.
class CardsWindowTest : public WindowTest {
  protected:
    CardsWindowTest() : WindowTest(SessionOptions{.settings = {"ads.cards=true"}}) {}
    void click_close() {
        const auto close = game().card_close();
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(close) << "a card shows";
        click_at(close->x + close->width * 0.5f, close->y + close->height * 0.5f);
    }
};

TEST_F(CardsWindowTest, ACardTakesItsOwnClicksOnlyAndClosesOnItsButtonOrAfterTwoSeconds) {
    open("Main_MenuS");
    auto& ads = world().service<ads::StandIn>();
    bool closed = false;
    // The callback holds `closed` by reference, so the card has to be gone before the test
    // returns.
    ads.open_card("Interstitial default", [&] { closed = true; });
    const Picture p = game().picture();
    const auto close = game().card_close();
    ASSERT_TRUE(close);
    // Samples a 300 by 150 block directly left of the close button, level with its top. That is an
    // area of 45000, so over 20000 matches means the pale face fills much of it, with room left
    // for the label.
    const ScreenRect face{close->x - 300.0f, close->y, 300.0f, 150.0f};
    EXPECT_GT(count_near(p, face, 0xEDEDE6, 6), 20000) << "the card's face beside its close";
    EXPECT_GT(colour_count(p, face), 8) << "the card's label is drawn";
    click_at(face.x + 20.0f, face.y + 100.0f);
    EXPECT_EQ(ads.cards().size(), 1u) << "a click on the card's face does not close it";
    click_close();
    EXPECT_TRUE(ads.cards().empty()) << "its close button closes it";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(shows("Play")) << "and the click went no further than the card";

    run_for(3.5);  // the menu's own video request, 1 s after it opens, comes and goes
    ads.open_card("Rewarded video getFreeCoins");
    // 1.8 s falls just short of the card's two seconds and 1.8 + 0.3 = 2.1 s just past them, so
    // the two checks bracket the moment it closes.
    run_for(1.8);
    EXPECT_EQ(ads.cards().size(), 1u);
    run_for(0.3);
    EXPECT_TRUE(ads.cards().empty()) << "a card closes itself after 2 s";
    ads.open_card("Interstitial default");
    click("Play");
    run_for(0.5);
    EXPECT_FALSE(shows("Play")) << "a click beside the card reaches the menu";
}

TEST_F(CardsWindowTest, ClosingThePausePanelsCardDoesNotPressRestart) {
    open("GamePlayRegion01");
    for (int i = 0; i < 300 && !shows("Start"); ++i) run_frames(1);
    click("Start");
    run_for(0.5);
    key(SDLK_ESCAPE);
    for (int i = 0; i < 60 && !shows("Restart"); ++i) run_frames(1);
    ASSERT_TRUE(shows("Restart")) << "the pause panel";
    auto& ads = world().service<ads::StandIn>();
    // The card may come some frames after the panel, so this waits for it, but for 60 frames at
    // most.
    for (int i = 0; i < 60 && ads.cards().empty(); ++i) run_frames(1);
    std::string asked;
    for (const auto& r : ads.requests()) asked += r + "\n";
    ASSERT_FALSE(ads.cards().empty()) << "the pause asks for an interstitial; asked:\n" << asked;
    const std::string scene = world().scene_name();
    while (!ads.cards().empty()) click_close();
    // Gives a restart set off by a click that fell through the card time to show.
    run_for(1.0);
    EXPECT_TRUE(shows("Restart")) << "the pause panel stays";
    EXPECT_EQ(world().scene_name(), scene);
    EXPECT_EQ(world().time_scale(), 0.0f) << "nothing restarted the mission";
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

constexpr std::uint32_t accent_orange = 0xB15F10;

// The store's chosen tab is the highlighted one; under the purchase dialog the top bar, which
// takes no click then, is dimmed with the rest and a click on it reaches nothing.
TEST_F(WindowTest, TheChosenStoreTabIsHighlightedAndTheTopBarDimsUnderTheDialog) {
    world().prefs().set_int("Gold", 1500);
    open("Main_MenuS");
    click("Store");
    run_for(0.3);
    // Tabs are named by their full path, because the store has both a tab and a list called Items.
    auto orange_in = [&](std::string_view tab) {
        return count_near(game().picture(), game().layout().find(tab)->rect, accent_orange, 30);
    };
    EXPECT_GT(orange_in("Canvas/Store/Tabs/Weapons"), 200) << "the store opens on its weapons";
    EXPECT_EQ(orange_in("Canvas/Store/Tabs/Items"), 0);
    click("Canvas/Store/Tabs/Items");
    run_for(0.3);
    EXPECT_GT(orange_in("Canvas/Store/Tabs/Items"), 200);
    EXPECT_EQ(orange_in("Canvas/Store/Tabs/Weapons"), 0);

    const ScreenRect bar = game().layout().find("Canvas/TopBar/Back")->rect;
    // Taken while nothing covers the bar. The last check of the test uses it to show that a label
    // was there, so that the missing bright pixels under the dialog mean dimming and not an empty
    // spot.
    const int lit = colour_count(game().picture(), bar);
    click("Canvas/Store/Items/Medikit1");
    run_for(0.3);
    ASSERT_TRUE(world().find_path("Canvas/Store/Result")->active_in_hierarchy());
    const Picture dimmed = game().picture();
    EXPECT_LT(count_near(dimmed, bar, 0xFFFFFF, 60), 5) << "no bright label on the dimmed bar";
    click_at(bar.x + bar.width * 0.5f, bar.y + bar.height * 0.5f);
    run_for(0.3);
    EXPECT_TRUE(world().find_path("Canvas/Store/Result")->active_in_hierarchy());
    EXPECT_GT(lit, 8);
}

}  // namespace
}  // namespace lf::test
