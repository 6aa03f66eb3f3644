// What the newer menu tells a first-time player through the window: the daily card to press,
// what a weapon bought can do, and the way back from the video offer.
#include "engine/core/game_object.h"
#include "engine/platform/services.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

// Colour of a lit card's frame, packed red, green, blue from the high byte down; framed() below
// counts pixels close to it.
constexpr std::uint32_t today_frame = 0xFFBF47;

// A missing object and an object without a Text both give a placeholder naming the path, so a
// comparison fails with the path in its message instead of reading through null.
std::string words_of(World& world, std::string_view path) {
    GameObject* object = world.find_path(path);
    const Text* text = object ? object->get_component<Text>() : nullptr;
    return text ? text->text : "(no text at " + std::string(path) + ")";
}

TEST_F(WindowTest, ADailyRewardDueIsMarkedOnTheMenuAndItsCardIsLitWithAHintUntilClaimed) {
    open("Main_MenuS");
    EXPECT_TRUE(shows("Canvas/MainMenu/Daily_Reward/Due")) << "the menu marks a reward due";
    click("Daily_Reward");
    run_for(0.2);
    // Counts frame-coloured pixels on a card's left edge. A card absent from the layout gives -1,
    // which fails both the "more than 40" and the "exactly 0" checks, so a card that is not there
    // cannot pass for an unlit one.
    const auto framed = [&](std::string_view day) {
        const CanvasElement* card = game().layout().find(day);
        if (!card) return -1;
        // The card's left edge, clear of its coin.
        const ScreenRect& r = card->rect;
        // A strip 6 px wide over the middle 40% of the card's height: a card at y 100 and 200 high
        // is sampled from y 160 to 240.
        const ScreenRect edge{r.x, r.y + r.height * 0.3f, 6.0f, r.height * 0.4f};
        return count_near(game().picture(), edge, today_frame, 40);
    };
    EXPECT_GT(framed("Canvas/DailyReward/Days/Day1"), 40)
        << "the first card is lit on a fresh save";
    EXPECT_EQ(framed("Canvas/DailyReward/Days/Day2"), 0);
    EXPECT_EQ(words_of(world(), "Canvas/DailyReward/ClaimHint"),
              "Click the lit card to claim today's reward.");

    click("Canvas/DailyReward/Days/Day1");
    run_for(0.2);
    click("Canvas/DailyReward/RewardDialog/OK");
    run_for(0.2);
    // The save starts without gold, so exactly 100 means the claim paid once.
    EXPECT_EQ(world().prefs().get_int("Gold", 0), 100);
    EXPECT_EQ(framed("Canvas/DailyReward/Days/Day1"), 0) << "claimed";
    EXPECT_EQ(framed("Canvas/DailyReward/Days/Day2"), 0)
        << "tomorrow's card is not lit while the time runs";
    EXPECT_EQ(words_of(world(), "Canvas/DailyReward/ClaimHint"),
              "The next card lights up when the time runs out.");
    // The mark is a child of the main menu, so the test goes back to that page before looking for
    // it.
    click("Canvas/DailyReward/Back");
    run_for(0.2);
    EXPECT_FALSE(shows("Canvas/MainMenu/Daily_Reward/Due")) << "and not once it is claimed";
}

TEST_F(WindowTest, AWeaponNotOwnedOffersNoEquipAndOneBoughtCanBeEquipped) {
    // Exactly what the two weapons bought below cost together, so the balance of 0 checked after
    // the purchases also pins their prices.
    world().prefs().set_int("Gold", 1300);
    open("Main_MenuS");
    click("Store");
    run_for(0.2);
    click("Canvas/Store/Weapons/WeaponsScreen");
    run_for(0.2);
    for (const char* weapon : {"Rapture", "M16", "Silencer"})
        EXPECT_FALSE(shows(std::string("Canvas/Weapons/") + weapon + "/Equip")) << weapon;

    for (const char* weapon : {"Rapture", "M16"}) {
        click(std::string("Canvas/Weapons/") + weapon + "/Buy");
        run_for(0.2);
        click("Canvas/Weapons/Result/OK");
        run_for(0.2);
        EXPECT_EQ(words_of(world(), std::string("Canvas/Weapons/") + weapon + "/Buy"), "Owned");
        EXPECT_TRUE(shows(std::string("Canvas/Weapons/") + weapon + "/Equip")) << weapon;
    }
    EXPECT_EQ(world().prefs().get_int("Gold", 0), 0);
    EXPECT_EQ(words_of(world(), "Canvas/Weapons/M16/Equip"), "Equip");
    click("Canvas/Weapons/M16/Equip");
    run_for(0.2);
    // An unset key would read as the default 0, so 1 shows that the click stored the M16.
    EXPECT_EQ(world().prefs().get_int("WeaponsId", 0), 1);
    EXPECT_EQ(words_of(world(), "Canvas/Weapons/M16/Equip"), "Equipped");
    EXPECT_EQ(words_of(world(), "Canvas/Weapons/Rapture/Equip"), "Equip");
    EXPECT_FALSE(shows("Canvas/Weapons/Shotgun/Equip"));
}

TEST_F(WindowTest, TheVideoOffersBackReturnsToTheStoreItWasOpenedFrom) {
    open("Main_MenuS");
    click("Store");
    run_for(0.2);
    click("Canvas/Store/Tabs/Items");
    run_for(0.2);
    // With no gold on a fresh save the purchase is refused, and the refusal's dialog holds the
    // button to the video offer.
    click("Canvas/Store/Items/Medikit1");
    run_for(0.2);
    click("Canvas/Store/Result/NotEnoughButtons/Video");
    run_for(0.2);
    click("Canvas/Video/BACK");
    run_for(0.5);
    EXPECT_TRUE(world().find_path("Canvas/Store")->active_in_hierarchy());
    EXPECT_FALSE(world().find_path("Canvas/MainMenu")->active_in_hierarchy());
    EXPECT_FALSE(shows("Canvas/Video/BACK")) << "the offer closed";
    EXPECT_FALSE(shows("Canvas/Store/Result")) << "and the dialog under it";
    // Asserted because the next click needs it. The top bar shows Back in place of Exit on an
    // inner page, and Exit again at home.
    ASSERT_TRUE(shows("Canvas/TopBar/Back"));
    EXPECT_FALSE(shows("Canvas/TopBar/Exit"));
    click("Canvas/TopBar/Back");
    run_for(0.2);
    EXPECT_TRUE(world().find_path("Canvas/MainMenu")->active_in_hierarchy()) << "then home";
    EXPECT_TRUE(shows("Canvas/TopBar/Exit"));

    // The second round starts from the main menu: a return page left over from the store's offer
    // would show up here.
    click("FreeCoins");
    run_for(0.2);
    click("Canvas/Video/BACK");
    run_for(0.5);
    EXPECT_TRUE(world().find_path("Canvas/MainMenu")->active_in_hierarchy())
        << "opened from the main menu, it goes back there";
}

TEST_F(WindowTest, AStorePageWithNoBrowserToOpenItSaysSoInsteadOfDoingNothing) {
    open("Main_MenuS");
    // A program path that does not exist makes the opening fail, which brings up the failure
    // notice without starting a browser.
    game().set_url_opener(std::make_unique<SystemUrlOpener>("/nonexistent/web-browser"));
    click("RateUs");
    run_for(0.2);
    const std::string* said = game().notice().shown(world().unscaled_time());
    ASSERT_TRUE(said) << "a click on Rate Us says what came of it";
    // Searching backwards from position 0 matches only at the start, so this checks the prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(said->rfind("No web browser could open ", 0), 0u) << *said;
    const glm::ivec2 size = game().window().size();
    // The full width of the window from 14% to 20% of its height: rows 101 to 144 or so on a 720
    // px window.
    const ScreenRect band{0.0f, static_cast<float>(size.y) * 0.14f, static_cast<float>(size.x),
                          static_cast<float>(size.y) * 0.06f};
    EXPECT_GT(colour_count(game().picture(), band), 8) << "the words are drawn";

    auto recorded = std::make_unique<RecordingUrlOpener>();
    // The reference is taken before ownership moves to the game. The opener itself stays where it
    // is, so the reference holds until the game's opener is replaced.
    RecordingUrlOpener& urls = *recorded;
    game().set_url_opener(std::move(recorded));
    click("MoreApps");
    run_for(0.2);
    ASSERT_EQ(urls.opened.size(), 1u);
    said = game().notice().shown(world().unscaled_time());
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, "Opening the page in your web browser");
    // Asks about a later moment instead of waiting for it: the notice went up before now, so now
    // plus its full showing time is past its end.
    EXPECT_FALSE(game().notice().shown(world().unscaled_time() + UiNotice::seconds_shown))
        << "and it goes";
}

}  // namespace
}  // namespace lf::test
