/*
 * Plays through the older menu by tapping its real buttons, then checks panels, tweens, saved keys
 * and requests to outside services. Preferences are the input and the result of almost every test:
 * the menu reads and corrects them as it starts, so they are seeded before start_menu. Many
 * actions finish only after a delay, and tests step the clock to just before and just after that
 * moment. Paths into the Canvas tree name the buttons and panels, so renaming an object in the
 * scene breaks the tests that use its path.
 */
#include "game/legacy_menu/MenuController.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/prefs.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/legacy_menu/Loading.h"
#include "game/mission/GameController.h"
#include "kits/ads/ads.h"
#include "kits/widgets/widgets.h"
#include "tests/support/world_fixture.h"

namespace {

using lf::test::WorldTest;
using lf::widgets::PositionTween;

// Prefix only; the region number is appended directly, without a slash.
constexpr const char* missions = "Canvas/Levels/Missions/Region";

std::string region_panel(int region) {
    return missions + std::to_string(region);
}
// Region 4, level 3 gives Canvas/Levels/Missions/Region4/3.
std::string level_button(int region, int level) {
    return region_panel(region) + "/" + std::to_string(level);
}

class LegacyMenu : public WorldTest {
  protected:
    // Opens "Menu" and runs its first frame; saved values set before it are what it finds.
    void start_menu() {
        open("Menu");
        run_frames(1);
        // Drops what start-up itself requested, so ad_requests reports just what the test's own
        // taps caused.
        world.service<lf::ads::StandIn>().clear_requests();
    }
    std::vector<std::string> ad_requests() { return world.service<lf::ads::StandIn>().requests(); }
    // A fatal assertion in a helper leaves only the helper; the test goes on after a failed tap,
    // and the path in the message shows which one it was.
    void tap(std::string_view path) { ASSERT_TRUE(click(path)) << path; }
    void back_key() {
        auto& input = world.service<lf::Input>();
        // The key is held for exactly one frame, so the menu gets one press to react to.
        input.press_back();
        run_frames(1);
        input.release_back();
    }
    // True only when every parent is active too, which makes it the check for what a player would
    // see.
    bool shown(std::string_view path) { return object(path).active_in_hierarchy(); }
    // Shown by its own flag, whatever its panel's.
    bool set_shown(std::string_view path) { return object(path).active_self(); }
    PositionTween& slide(std::string_view path) {
        auto* tween = object(path).get_component<PositionTween>();
        // Throwing ends the test with the path in the message instead of a null dereference.
        if (!tween) throw std::runtime_error("no position tween at " + std::string(path));
        return *tween;
    }
    // Reads a menu field by its registered name and returns it as text, which is why the tests
    // compare with strings such as "3".
    std::string state(std::string_view field) {
        MenuController* menu = world.find_first<MenuController>();
        return *world.types().find("MenuController")->read_field(menu, field);
    }
    // Here an absent key reads as -1, so a stored 0 can be told from a key that was never written.
    int pref(std::string_view key) { return prefs().get_int(key, -1); }
    void points(int amount) { prefs().set_int(Saved_Keys::Points, amount); }
    void open_levels() {
        tap("Canvas/MainMenu/Play");
        // Well past the half second after which the levels screen appears, leaving time for its
        // slide to finish.
        run_for(1.5);
    }
};

TEST_F(LegacyMenu, AFreshInstallOpensLevelOneOfEveryRegionAndWritesTheDefaults) {
    // Health is reset at start-up even when a value is stored: the 3 becomes 0, unlike the keys
    // that merely receive a default.
    prefs().set_int(Saved_Keys::health, 3);
    start_menu();
    for (int region = 1; region <= 7; ++region) {
        EXPECT_EQ(pref(Saved_Keys::unloackedLevelsStage(region)), 1) << region;
        // The levels screen is still hidden, so the locks are read by their own flag. The check
        // starts at 2 because level 1 is open from the beginning.
        for (int level = 2; level <= 5; ++level)
            EXPECT_TRUE(set_shown(level_button(region, level) + "/Lock")) << region << "/" << level;
    }
    EXPECT_EQ(pref(Saved_Keys::health), 0);
    EXPECT_EQ(pref(Saved_Keys::MedicKits), 0);
    EXPECT_EQ(pref(Saved_Keys::MapOn), 1);
    EXPECT_FLOAT_EQ(prefs().get_float(Saved_Keys::RotationSenstibity), 2.0f);
    for (std::string_view key : Saved_Keys::Legacy_Weapon_Flags) EXPECT_EQ(pref(key), 0) << key;
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_FALSE(shown("Canvas/Levels"));
    EXPECT_EQ(object("Canvas/MainMenu/Points").get_component<lf::widgets::Label>()->text, "0");
}

TEST_F(LegacyMenu, ALockShowsForEveryLevelAboveTheRegionsUnlockedCount) {
    // Region -> unlocked count; levels 2..5 show a lock when above it.
    const std::map<int, int> unlocked = {{1, 2}, {2, 3}, {3, 5}, {4, 9}, {5, 0}, {6, 4}};
    for (const auto& [region, count] : unlocked)
        prefs().set_int(Saved_Keys::unloackedLevelsStage(region), count);
    start_menu();
    for (const auto& [region, count] : unlocked) {
        for (int level = 2; level <= 5; ++level)
            EXPECT_EQ(set_shown(level_button(region, level) + "/Lock"), level > count)
                << "region " << region << " level " << level;
    }
    // A stored 0 is a present value and must not be replaced by the default of 1.
    EXPECT_EQ(pref(Saved_Keys::unloackedLevelsStage(5)), 0);
}

TEST_F(LegacyMenu, PointsShowOnBothBalanceLabelsEachFrame) {
    start_menu();
    // Changed behind the menu's back; the next frame has to pick it up without any button being
    // pressed.
    points(4321);
    run_frames(1);
    EXPECT_EQ(object("Canvas/MainMenu/Points").get_component<lf::widgets::Label>()->text, "4321");
    EXPECT_EQ(object("Canvas/Health/Points").get_component<lf::widgets::Label>()->text, "4321");
}

// ---- levels ----

TEST_F(LegacyMenu, PlayBringsTheLevelsScreenWithRegionOnesPanelAfterHalfASecond) {
    start_menu();
    tap("Canvas/MainMenu/Play");
    // The two waits bracket the delay: hidden at 0.4 seconds, shown at 0.6.
    run_for(0.4);
    EXPECT_FALSE(shown("Canvas/Levels"));
    run_for(0.2);
    EXPECT_TRUE(shown("Canvas/Levels"));
    EXPECT_TRUE(slide("Canvas/Levels").plays_forward());
    EXPECT_TRUE(slide(region_panel(1)).enabled());
    EXPECT_FALSE(slide(region_panel(2)).enabled());
}

TEST_F(LegacyMenu, ALockedLevelOnlyClicksAndRequestsTheInterstitial) {
    prefs().set_int(Saved_Keys::unloackedLevelsStage(1), 2);
    start_menu();
    open_levels();
    tap(level_button(1, 3));
    // Longer than an unlocked level needs to leave the menu, so a wrongly started load would show
    // by now.
    run_for(1.5);
    // The -1 means the key was never written: a locked level must not even store a selection.
    EXPECT_EQ(pref(Saved_Keys::currentLevel), -1);
    for (int region = 1; region <= 7; ++region)
        EXPECT_EQ(pref(Saved_Keys::isFromStage(region)), -1) << region;
    EXPECT_TRUE(shown("Canvas/Levels"));
    EXPECT_FALSE(shown("Canvas/Loading"));
    EXPECT_EQ(ad_requests(), (std::vector<std::string>{"show_interstitial default"}));
}

TEST_F(LegacyMenu, TheLastUnlockedLevelFlagsItsRegionAndShowsTheLoadingPanel) {
    prefs().set_int(Saved_Keys::unloackedLevelsStage(4), 3);
    // A flag left from an earlier choice. The tap must clear it, or two regions would be marked at
    // once and the loader would have to choose between them.
    prefs().set_int(Saved_Keys::isFromStage(2), 1);
    start_menu();
    open_levels();
    tap(level_button(4, 3));
    EXPECT_EQ(pref(Saved_Keys::currentLevel), 3);
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 3);
    for (int region = 1; region <= 7; ++region)
        EXPECT_EQ(pref(Saved_Keys::isFromStage(region)), region == 4 ? 1 : 0) << region;
    EXPECT_TRUE(log().contains("check"));
    EXPECT_EQ(ad_requests(), (std::vector<std::string>{"show_interstitial default"}));
    // The selection is saved at once, but the loading panel waits; at 0.9 seconds it is still
    // hidden.
    run_for(0.9);
    EXPECT_FALSE(shown("Canvas/Loading"));
    // The loading panel shows, then the loader scene opens region 4's mission scene.
    bool loading_shown = false;
    // Goes frame by frame because the panel is visible only briefly before the scene changes, and
    // a single longer wait could miss it. The limit of 20 frames keeps the loop from running on if
    // the scene never changes.
    for (int frame = 0; frame < 20 && world.scene_name() == "Menu"; ++frame) {
        run_frames(1);
        // The Canvas paths belong to the menu scene, so they must not be looked up once it has
        // been left.
        if (world.scene_name() != "Menu") break;
        if (shown("Canvas/Loading")) {
            loading_shown = true;
            EXPECT_FALSE(shown("Canvas/Levels"));
            EXPECT_FALSE(shown("Canvas/MainMenu"));
        }
    }
    EXPECT_TRUE(loading_shown);
    run_for(2.0);
    // Region 4 opens the scene numbered 05; the names cross over for regions 4 and 5.
    EXPECT_EQ(world.scene_name(), "GamePlayRegion05new");
}

TEST_F(LegacyMenu, OnlyRegionFourWritesCheck) {
    start_menu();
    open_levels();
    tap(level_button(3, 1));
    EXPECT_FALSE(log().contains("check"));
    EXPECT_EQ(pref(Saved_Keys::isFromStage(3)), 1);
}

// ---- regions ----

TEST_F(LegacyMenu, PressingTheCurrentRegionAgainPlaysItsPanelForwardWithoutAReverse) {
    start_menu();
    open_levels();
    tap("Canvas/Levels/Regions/1");
    // Checks every frame, since a short reverse followed by a forward play would look correct at
    // the end. The factor must stay at 1, the end of the slide.
    for (int frame = 0; frame < 90; ++frame) {
        run_frames(1);
        ASSERT_TRUE(slide(region_panel(1)).plays_forward()) << "frame " << frame;
        ASSERT_FLOAT_EQ(slide(region_panel(1)).factor(), 1.0f) << "frame " << frame;
    }
}

TEST_F(LegacyMenu, AnotherRegionReversesTheCurrentPanelThenBringsItsOwn) {
    start_menu();
    open_levels();
    tap("Canvas/Levels/Regions/3");
    // The old panel starts to leave at once, while the new one waits: still disabled after 0.7
    // seconds, running after 0.9.
    EXPECT_FALSE(slide(region_panel(1)).plays_forward());
    run_for(0.7);
    EXPECT_FALSE(slide(region_panel(3)).enabled());
    run_for(0.2);
    EXPECT_TRUE(slide(region_panel(3)).plays_forward());
    EXPECT_TRUE(slide(region_panel(3)).enabled());
    EXPECT_EQ(state("currentActiveMissionsPanel"), "3");
}

TEST_F(LegacyMenu, TheArrowsPageTheScrollViewAndChangeTheRegion) {
    start_menu();
    open_levels();
    auto& spring = *object("Canvas/Levels/Regions").get_component<lf::widgets::SpringToTarget>();

    tap("Canvas/Levels/Previous");  // at region 1 nothing changes
    // The spring keeps its resting target and stays disabled, so paging back from region 1 moves
    // nothing.
    EXPECT_FLOAT_EQ(spring.target.x, -242.0f);
    EXPECT_FALSE(spring.enabled());
    EXPECT_TRUE(slide(region_panel(1)).plays_forward());

    tap("Canvas/Levels/Next");
    // The target jumps immediately and the spring then moves the view there over several frames.
    EXPECT_FLOAT_EQ(spring.target.x, -725.0f);
    EXPECT_TRUE(spring.enabled());
    EXPECT_FALSE(slide(region_panel(1)).plays_forward());
    // Long enough for the spring to settle; the position is compared with a small tolerance
    // because it approaches the target gradually.
    run_for(3.0);
    EXPECT_TRUE(slide(region_panel(2)).plays_forward());
    EXPECT_NEAR(object("Canvas/Levels/Regions").transform().local_position.x, -725.0f, 0.02f);

    tap("Canvas/Levels/Previous");
    EXPECT_FLOAT_EQ(spring.target.x, -242.0f);
    run_for(1.0);
    EXPECT_EQ(state("currentActiveMissionsPanel"), "1");
    EXPECT_TRUE(slide(region_panel(1)).plays_forward());
}

TEST_F(LegacyMenu, NextFromTheLastRegionOnlyClicks) {
    start_menu();
    open_levels();
    // Six steps lead from region 1 to region 7. The one-second wait after each lets the panel
    // change finish before the next press.
    for (int i = 0; i < 6; ++i) {
        tap("Canvas/Levels/Next");
        run_for(1.0);
    }
    auto& spring = *object("Canvas/Levels/Regions").get_component<lf::widgets::SpringToTarget>();
    EXPECT_FLOAT_EQ(spring.target.x, -3050.0f);
    EXPECT_EQ(state("currentLevelClicked"), "7");
    // At the last region the target and the active panel must stay as they are.
    tap("Canvas/Levels/Next");
    EXPECT_FLOAT_EQ(spring.target.x, -3050.0f);
    EXPECT_EQ(state("currentActiveMissionsPanel"), "7");
}

// ---- back key and panel states ----

TEST_F(LegacyMenu, TheBackKeyWalksEveryPanelBackToTheMainMenu) {
    start_menu();
    struct Visit {
        const char* button;
        const char* panel;
    };
    for (const Visit& visit : {Visit{"Canvas/MainMenu/Play", "Canvas/Levels"},
                               Visit{"Canvas/MainMenu/Store", "Canvas/Store"},
                               Visit{"Canvas/MainMenu/Health", "Canvas/Health"}}) {
        tap(visit.button);
        run_for(1.5);
        EXPECT_TRUE(shown(visit.panel)) << visit.panel;
        back_key();
        run_for(1.5);
        EXPECT_FALSE(shown(visit.panel)) << visit.panel;
        EXPECT_TRUE(shown("Canvas/MainMenu")) << visit.panel;
        EXPECT_FALSE(shown("Canvas/Quit")) << visit.panel;
        // The counter is back at 1 for the main menu after each visit. If it were not, the next
        // press of the back key would act for the wrong panel.
        EXPECT_EQ(state("sceneCounter"), "1") << visit.panel;
    }
    back_key();
    EXPECT_TRUE(shown("Canvas/Quit"));
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    // A second press neither closes the prompt nor quits; leaving it takes the No or Yes button.
    back_key();
    EXPECT_TRUE(shown("Canvas/Quit"));
    tap("Canvas/Quit/No");
    EXPECT_FALSE(shown("Canvas/Quit"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_EQ(world.platform().app->quit_requested(), false);
}

TEST_F(LegacyMenu, TheBackKeyWithTheSettingsOpenOffersTheQuitPrompt) {
    start_menu();
    tap("Canvas/MainMenu/Settings");
    run_for(1.0);
    EXPECT_TRUE(shown("Canvas/Settings"));
    // The settings panel does not take the back key for itself: the press acts as it does on the
    // main menu, and the prompt appears with the settings still open.
    back_key();
    EXPECT_TRUE(shown("Canvas/Quit"));
    EXPECT_TRUE(shown("Canvas/Settings"));
}

TEST_F(LegacyMenu, YesQuits) {
    start_menu();
    back_key();
    tap("Canvas/Quit/Yes");
    EXPECT_TRUE(world.platform().app->quit_requested());
}

TEST_F(LegacyMenu, TheSettingsButtonOpensThenClosesThePanel) {
    start_menu();
    tap("Canvas/MainMenu/Settings");
    // Opening takes effect between 0.4 and 0.6 seconds, closing between 0.7 and 0.9, so the two
    // delays are checked separately.
    run_for(0.4);
    EXPECT_FALSE(shown("Canvas/Settings"));
    run_for(0.2);
    EXPECT_TRUE(shown("Canvas/Settings"));
    tap("Canvas/Settings/Close");
    run_for(0.7);
    EXPECT_TRUE(shown("Canvas/Settings"));
    run_for(0.2);
    EXPECT_FALSE(shown("Canvas/Settings"));
    EXPECT_EQ(state("sceneCounter"), "1");
}

TEST_F(LegacyMenu, LeavingTheHealthScreenAlsoReversesTheWeaponList) {
    start_menu();
    tap("Canvas/MainMenu/Health");
    run_for(1.5);
    // The weapon list has not moved so far, which shows that the reverse below comes from the Back
    // button of the health screen.
    EXPECT_FALSE(slide("Canvas/Store/Weapons").enabled());
    tap("Canvas/Health/Back");
    EXPECT_FALSE(slide("Canvas/Store/Weapons").plays_forward());
    // The start delay is cleared for the way out, so the packs begin to leave without waiting.
    EXPECT_FLOAT_EQ(slide("Canvas/Health/Packs").start_delay, 0.0f);
    run_for(0.6);
    EXPECT_FALSE(shown("Canvas/Health"));
}

// ---- purchases with points ----

struct WeaponCase {
    const char* name;
    int points;
    int button;
    const char* key;
    // Stored as owned before the menu starts, which is a different situation from buying during
    // the test.
    bool owned_before;
    bool bought;
    int points_after;
};

void PrintTo(const WeaponCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponPurchase : public LegacyMenu, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponPurchase, PaysOnlyForAnAffordableWeaponNotYetOwned) {
    const WeaponCase& c = GetParam();
    // Points and ownership are saved before the menu opens, so it sets up its rows from them.
    points(c.points);
    if (c.owned_before) prefs().set_int(c.key, 1);
    start_menu();
    tap("Canvas/MainMenu/Store");
    run_for(1.0);
    const std::string weapon = "Canvas/Store/Weapons/" + std::to_string(c.button);
    tap(weapon);
    // The balance label is refreshed once per frame, so it needs this frame to show the new
    // amount.
    run_frames(1);
    EXPECT_EQ(pref(Saved_Keys::Points), c.points_after);
    // The start-up defaults have already written 0 for weapons not owned, so a refused purchase
    // reads 0 and not -1.
    EXPECT_EQ(pref(c.key), c.bought || c.owned_before ? 1 : 0);
    EXPECT_EQ(shown(weapon + "/Owned"), c.bought || c.owned_before);
    EXPECT_EQ(shown(weapon + "/Price"), !(c.bought || c.owned_before));
    EXPECT_EQ(shown("Canvas/Store/PopUp"), !c.bought && !c.owned_before);
    EXPECT_EQ(object("Canvas/MainMenu/Points").get_component<lf::widgets::Label>()->text,
              std::to_string(c.points_after));
    // The store answers with a sound: bought, or refused for want of points; an owned weapon
    // is not offered, so neither.
    const auto played = [&](std::string_view clip) {
        for (const auto& r : world.service<lf::AudioService>().headless()->records()) {
            // Stop records name a clip as well, but do not mean that it was played.
            if (r.kind != lf::AudioRecord::Kind::stop && r.clip == clip) return true;
        }
        return false;
    };
    EXPECT_EQ(played("Purchase_Done"), c.bought);
    EXPECT_EQ(played("Purchase_Refused"), !c.bought && !c.owned_before);
}

INSTANTIATE_TEST_SUITE_P(
    Store, WeaponPurchase,
    ::testing::Values(
        WeaponCase{"M16ExactBalance", 1000, 3, "unlockedM16", false, true, 0},
        WeaponCase{"M16OnePointShort", 999, 3, "unlockedM16", false, false, 999},
        WeaponCase{"OwnedWeaponTakesNoPoints", 9000, 3, "unlockedM16", true, false, 9000},
        WeaponCase{"RaptureLeavesTheRest", 2500, 2, "unlockedRapture", false, true, 500},
        WeaponCase{"SilencerExact", 5000, 8, "unlockSilencer", false, true, 0},
        WeaponCase{"A400Short", 2499, 6, "unlockA400", false, false, 2499}),
    [](const auto& info) { return std::string(info.param.name); });

// Every price of the older store, one point short and exactly paid.
TEST_F(LegacyMenu, EveryWeaponAndHealthPackCostsItsPrice) {
    struct Price {
        const char* screen;  // the main menu's button that opens it
        std::string item;
        int price;
        std::string_view key;  // what a purchase sets above 0
    };
    const std::string weapons = "Canvas/Store/Weapons/";
    const std::string packs = "Canvas/Health/Packs/";
    const Price prices[] = {
        {"Store", weapons + "2", 2000, Saved_Keys::unlockedRapture},
        {"Store", weapons + "3", 1000, Saved_Keys::unlockedM16},
        {"Store", weapons + "4", 1500, Saved_Keys::unlockedShotGun},
        {"Store", weapons + "5", 3500, Saved_Keys::unlockedGrenade},
        {"Store", weapons + "6", 2500, Saved_Keys::unlockA400},
        {"Store", weapons + "7", 3000, Saved_Keys::unlockMP44},
        {"Store", weapons + "8", 5000, Saved_Keys::unlockSilencer},
        {"Health", packs + "1", 2500, Saved_Keys::MedicKits},
        {"Health", packs + "2", 5000, Saved_Keys::MedicKits},
        {"Health", packs + "3", 10000, Saved_Keys::MedicKits},
    };
    for (const Price& p : prices) {
        // One point short must be refused and keep the points; the exact price must be accepted
        // and leave 0.
        for (const int paid : {p.price - 1, p.price}) {
            SCOPED_TRACE(p.item + " with " + std::to_string(paid) + " points");
            // Cleared each round, because the three health packs share one key and an earlier
            // purchase would otherwise count as this one.
            prefs().set_int(p.key, 0);
            points(paid);
            start_menu();
            tap(std::string("Canvas/MainMenu/") + p.screen);
            run_for(1.0);
            tap(p.item);
            run_frames(1);
            const bool bought = paid == p.price;
            EXPECT_EQ(pref(Saved_Keys::Points), bought ? 0 : paid);
            // Compared with 0 rather than 1, as health packs add differing numbers of medikits.
            EXPECT_EQ(pref(p.key) > 0, bought);
        }
    }
}

TEST_F(LegacyMenu, AnOwnedWeaponShowsOwnedAtStartUp) {
    prefs().set_int(Saved_Keys::unlockMP44, 1);
    start_menu();
    EXPECT_TRUE(shown("Canvas/Store/Weapons/7/Owned") || !shown("Canvas/Store"));
    // The store panel starts hidden, so the own flag of each label tells whether the row was set
    // up as owned.
    EXPECT_TRUE(object("Canvas/Store/Weapons/7/Owned").active_self());
    EXPECT_FALSE(object("Canvas/Store/Weapons/7/Price").active_self());
    EXPECT_TRUE(object("Canvas/Store/Weapons/2/Price").active_self());
}

TEST_F(LegacyMenu, HealthPacksAddMedikitsAndTheLastSetsTheHealthLevel) {
    points(30000);
    prefs().set_int(Saved_Keys::MedicKits, 2);
    start_menu();
    tap("Canvas/MainMenu/Health");
    run_for(1.0);
    // Pack 3 adds four medikits and pack 1 adds one, so the stored 2 becomes 7. The prices of
    // 10000 and 2500 leave 17500 of 30000.
    tap("Canvas/Health/Packs/3");
    tap("Canvas/Health/Packs/1");
    EXPECT_EQ(pref(Saved_Keys::MedicKits), 7);
    EXPECT_EQ(pref(Saved_Keys::health), 1);
    EXPECT_EQ(pref(Saved_Keys::Points), 17500);
    EXPECT_TRUE(shown("Canvas/Health/Packs/1/Bought"));
    EXPECT_TRUE(shown("Canvas/Health/Packs/3/Bought"));
    EXPECT_FALSE(shown("Canvas/Health/Packs/2/Bought"));
    tap("Canvas/Health/Packs/3");
    // Health follows the pack bought last and not the largest: 3, then 1, then 3 again. The
    // medikits keep adding up, 7 + 4 = 11.
    EXPECT_EQ(pref(Saved_Keys::health), 3);
    EXPECT_EQ(pref(Saved_Keys::MedicKits), 11);
}

TEST_F(LegacyMenu, AHealthPackOnePointShortShowsThePopupAndChangesNothing) {
    points(9999);
    start_menu();
    tap("Canvas/MainMenu/Health");
    run_for(1.0);
    tap("Canvas/Health/Packs/3");
    EXPECT_TRUE(shown("Canvas/Health/PopUp"));
    EXPECT_FALSE(shown("Canvas/Health/Packs/3/Bought"));
    EXPECT_EQ(pref(Saved_Keys::Points), 9999);
    // Both values are 0 because start-up wrote them, not because the refused purchase did.
    EXPECT_EQ(pref(Saved_Keys::MedicKits), 0);
    EXPECT_EQ(pref(Saved_Keys::health), 0);
    tap("Canvas/Health/PopUp/Close");
    EXPECT_FALSE(shown("Canvas/Health/PopUp"));
}

// ---- settings ----

TEST_F(LegacyMenu, TheMapSwitchPressedTwiceReturnsToWhereItWas) {
    start_menu();
    const char* looks[] = {"Canvas/Settings/Map01/On", "Canvas/Settings/Map01/Off",
                           "Canvas/Settings/Map02/On", "Canvas/Settings/Map02/Off"};
    auto look = [&] {
        std::vector<bool> v;
        for (const char* path : looks) v.push_back(object(path).active_self());
        return v;
    };
    // The two switches mirror each other: with the map on, Map01 shows On and Map02 shows Off.
    EXPECT_EQ(look(), (std::vector<bool>{true, false, false, true}));
    tap("Canvas/MainMenu/Settings");
    run_for(1.0);
    tap("Canvas/Settings/Map01");
    EXPECT_EQ(look(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(pref(Saved_Keys::MapOn), 0);
    // The second press goes to the other switch, and both must still change together along with
    // the stored value.
    tap("Canvas/Settings/Map02");
    EXPECT_EQ(look(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(pref(Saved_Keys::MapOn), 1);
}

TEST_F(LegacyMenu, AStoredMapOffStartsTheSwitchOff) {
    // A stored value other than 0 or 1 is corrected to 1 at start-up, whereas a stored 0 is a
    // valid choice and is kept.
    prefs().set_int(Saved_Keys::MapOn, 5);
    start_menu();
    EXPECT_EQ(pref(Saved_Keys::MapOn), 1);
    prefs().set_int(Saved_Keys::MapOn, 0);
    start_menu();
    EXPECT_FALSE(object("Canvas/Settings/Map01/On").active_self());
    EXPECT_TRUE(object("Canvas/Settings/Map02/On").active_self());
    EXPECT_EQ(pref(Saved_Keys::MapOn), 0);
}

TEST_F(LegacyMenu, TheSliderStoresTenTimesItsValueAndShowsTheStoredOne) {
    prefs().set_float(Saved_Keys::RotationSenstibity, 7.0f);
    start_menu();
    auto& slider =
        *object("Canvas/Settings/Sensitivity").get_component<lf::widgets::WidgetSlider>();
    // The stored 7 is shown as 0.7. Placing the slider must not write back a changed value, which
    // the next check confirms; moving it to 0.5 stores 5.
    EXPECT_FLOAT_EQ(slider.value(), 0.7f);
    EXPECT_FLOAT_EQ(prefs().get_float(Saved_Keys::RotationSenstibity), 7.0f);
    slider.set_value(0.5f);
    EXPECT_FLOAT_EQ(prefs().get_float(Saved_Keys::RotationSenstibity), 5.0f);
}

// ---- store links and the camera pan ----

TEST_F(LegacyMenu, TheLinkButtonsOpenTheirStorePages) {
    start_menu();
    // The expected addresses are put together from the same settings the game reads, so the test
    // follows a change of store or package.
    const auto& settings = world.service<lf::Settings>();
    const std::string store = settings.text("store.address");
    const std::string dev = settings.text("store.developer_id");
    for (const char* button : {"MoreGames", "OurGames", "RateUs", "Marrowfield", "Rotorvale"})
        tap(std::string("Canvas/MainMenu/") + button);
    // The comparison covers order as well as text, so each button has to open its own page exactly
    // once.
    EXPECT_EQ(
        urls().opened,
        (std::vector<std::string>{
            store + "/store/apps/dev?id=" + dev, store + "/store/apps/developer?id=" + dev,
            store + "/store/apps/details?id=" + settings.text("store.package_id"),
            store + "/store/apps/details?id=" + settings.text("store.other_games.Marrowfield"),
            store + "/store/apps/details?id=" + settings.text("store.other_games.Rotorvale")}));
}

TEST_F(LegacyMenu, TheCameraPanTweensFromFourToTwoThousandAndGoesAfterASecond) {
    start_menu();
    open_levels();
    tap("Canvas/Levels/Map");
    auto* pan = object("MenuCamera").get_component<PositionTween>();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->from, glm::vec3(4000.0f, 0.0f, 0.0f));
    EXPECT_EQ(pan->to, glm::vec3(2000.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pan->plays_forward());
    // The tween is removed after about a second, so it is looked up again below; the earlier
    // pointer may no longer be used.
    run_for(1.1);
    EXPECT_EQ(object("MenuCamera").get_component<PositionTween>(), nullptr);
}

}  // namespace

namespace lf::test {
namespace {

TEST_F(LegacyMenu, BackFromAMissionTheMusicGetsAListenerOnceAndTheFlagClears) {
    // The pass without the flag goes first, so a listener added for the other pass cannot disturb
    // its count of 0.
    for (const bool from_mission : {false, true}) {
        SCOPED_TRACE(from_mission);
        // A static flag that outlives scenes. The menu has to clear it as it starts, or later
        // visits would count as a return from a mission too.
        GameController::isFromGamePlay = from_mission;
        start_menu();
        GameObject& sounds = object("SoundController");
        EXPECT_EQ(sounds.get_components<AudioListener>().size(), from_mission ? 1u : 0u);
        EXPECT_FALSE(GameController::isFromGamePlay);
    }
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

// The sound switch's icons sit on the main panel, where the manager finds them as it starts
// (the settings panel starts hidden); the volume slider is on the settings panel.
TEST_F(LegacyMenu, TheSavedSoundSwitchPlacesTheIconsAndTheVolumeSliderSetsEverySource) {
    // For this key a value other than 0 or 1 becomes 0, so the menu starts with the sound off.
    prefs().set_int(Saved_Keys::enableSound, 5);
    prefs().set_float(Saved_Keys::SoundVolume, 0.4f);
    start_menu();
    EXPECT_EQ(pref(Saved_Keys::enableSound), 0);
    // The icons are switched by position and not by their active flag: the one not in use is
    // parked at x = -3000 and the other sits at 0.
    EXPECT_EQ(object("Canvas/MainMenu/Sound/SoundOn").transform().local_position,
              glm::vec3(-3000.0f, 0.0f, 0.0f));
    EXPECT_EQ(object("Canvas/MainMenu/Sound/SoundOff").transform().local_position, glm::vec3(0.0f));
    // Gathers the sources on the sound manager itself and the one on its Buttons child, since the
    // volume must reach both places.
    const auto sources = [&] {
        auto found = object("SoundController").get_components<AudioSource>();
        found.push_back(object("SoundController/Buttons").get_component<AudioSource>());
        return found;
    };
    EXPECT_TRUE(sources().front()->mute());
    auto& volume = *object("Canvas/Settings/Volume").get_component<widgets::WidgetSlider>();
    EXPECT_FLOAT_EQ(volume.value(), 0.4f);

    tap("Canvas/MainMenu/Sound");
    EXPECT_EQ(pref(Saved_Keys::enableSound), 1);
    EXPECT_FALSE(sources().front()->mute());
    EXPECT_EQ(object("Canvas/MainMenu/Sound/SoundOn").transform().local_position, glm::vec3(0.0f));

    // Unlike the sensitivity slider, this one stores its value unscaled: 0.3 is saved as 0.3 and
    // applied to all gathered sources.
    volume.set_value(0.3f);
    EXPECT_FLOAT_EQ(prefs().get_float(Saved_Keys::SoundVolume), 0.3f);
    for (const AudioSource* source : sources()) EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

}  // namespace
}  // namespace lf::test
