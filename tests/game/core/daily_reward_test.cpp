/*
 * Plays the menu's daily reward panel through its buttons, on a clock the tests set by hand, and
 * checks both what is shown and what is saved. The saved FutureDate decides whether a reward can
 * be claimed and CurrentItem which day is open, so a test writes those keys before open_panel
 * brings up the menu. A successful claim pays the wallet, moves CurrentItem on and sets FutureDate
 * a day ahead; its dialog then holds the countdown until it is dismissed. Tests that move the
 * clock run a frame before reading the text again.
 */
#include "game/core/Daily_Reward.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

using lf::DateTime;

class DailyReward : public lf::test::MenuTest {
  protected:
    static constexpr const char* panel = "Canvas/DailyReward";

    // Empty on purpose: the inherited SetUp would bring up the menu before the test body could
    // write its save or set the clock. open_panel calls it at the right moment instead.
    void SetUp() override {}

    // The menu on the given save, with the clock at `now` and the daily panel open.
    void open_panel(DateTime now) {
        world.platform().clock.set(now);
        MenuTest::SetUp();
        tap("Canvas/MainMenu/Daily_Reward");
    }
    // Looked up on each call, because open_panel can run several times in one test and a kept
    // reference could belong to an earlier menu.
    Daily_Reward& daily() { return *object(panel).get_component<Daily_Reward>(); }
    // Days count from 0 here, as CurrentItem does, while the objects count from 1: day_path(0)
    // ends in "/Days/Day1".
    std::string day_path(int i) { return std::string(panel) + "/Days/Day" + std::to_string(i + 1); }
    bool day_open(int i) { return button_at(day_path(i)).interactable; }
    std::string day_sprite(int i) {
        return object(day_path(i)).get_component<lf::Image>()->sprite.name;
    }
    std::string remaining() { return text_at(std::string(panel) + "/RemainingTime"); }
    std::string heading() { return text_at(std::string(panel) + "/RewardDialog/Heading"); }
    std::string description() { return text_at(std::string(panel) + "/RewardDialog/Description"); }
};

TEST_F(DailyReward, AFreshInstallCanClaimAtOnceAndOnlyDayOneIsOpen) {
    open_panel({2026, 3, 14, 10, 15, 30});
    EXPECT_TRUE(shown(panel));
    EXPECT_EQ(remaining(), "You Can Claim Reward");
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(day_open(i), i == 0) << i;
        EXPECT_EQ(day_sprite(i), i == 0 ? "ui/day_today" : "ui/day_normal") << i;
        EXPECT_EQ(text_at(day_path(i) + "/Label"), "Day " + std::to_string(i + 1));
    }
    EXPECT_FALSE(shown(std::string(panel) + "/RewardDialog"));
}

TEST_F(DailyReward, AClaimAtQuarterPastTenWaitsADayAndMovesTheCycleOn) {
    open_panel({2026, 3, 14, 10, 15, 30});
    // Gold is compared by difference, so the test does not depend on the starting balance.
    const int gold = pref("Gold");
    ASSERT_TRUE(click(day_path(0)));
    // The date is saved as month/day/year and lies exactly 24 hours after the claim.
    EXPECT_EQ(prefs().get_string("FutureDate"), "03/15/2026 10:15:30");
    EXPECT_EQ(pref("CurrentItem"), 1);
    EXPECT_EQ(pref("Gold"), gold + 100);
    EXPECT_EQ(day_sprite(0), "ui/day_claimed");
    EXPECT_FALSE(day_open(0));
    // The next day's button opens at once although the wait has begun; pressing it early is
    // answered by the "Failed" dialog.
    EXPECT_TRUE(day_open(1));
    EXPECT_TRUE(shown(std::string(panel) + "/RewardDialog"));
    EXPECT_EQ(heading(), "Congratulations");
    EXPECT_EQ(description(), "You have awarded with 100 coins.Please Come Back Soon. Thanks!");
    lf::Image& picture =
        *object(std::string(panel) + "/RewardDialog/RewardImage").get_component<lf::Image>();
    EXPECT_TRUE(picture.enabled());
    EXPECT_EQ(picture.sprite.name, "ui/reward_coins");
    EXPECT_TRUE(log().contains("The button id = 0"));

    // The dialog holds the countdown back until "OK".
    run_frames(2);
    EXPECT_EQ(remaining(), "You Can Claim Reward");
    tap(std::string(panel) + "/RewardDialog/OK");
    EXPECT_FALSE(shown(std::string(panel) + "/RewardDialog"));
    // A whole day left shows as no hours at all.
    EXPECT_EQ(remaining(), "Remaining Time 0:0:0");
    // One second off the full day leaves 23:59:59, so the hours become visible.
    world.platform().clock.advance(1.0);
    run_frames(1);
    EXPECT_EQ(remaining(), "Remaining Time 23:59:59");
    EXPECT_FALSE(daily().canClaimReward);
}

TEST_F(DailyReward, TheCountdownDropsWholeDaysAndLeadingZeros) {
    // From 03/14 10:15:30 to this date is 1 day, 2 hours, 5 minutes and 9 seconds; the text leaves
    // out the day and does not pad the rest.
    prefs().set_string("FutureDate", "03/15/2026 12:20:39");
    open_panel({2026, 3, 14, 10, 15, 30});
    EXPECT_EQ(remaining(), "Remaining Time 2:5:9");
    // Once the time is up the reward is claimable.
    world.platform().clock.set({2026, 3, 15, 12, 20, 40});
    run_frames(1);
    EXPECT_EQ(remaining(), "You Can Claim Reward");
    EXPECT_TRUE(daily().canClaimReward);
}

TEST_F(DailyReward, TheLastDayPaysAndTheCycleStartsAgain) {
    // Index 6 is the seventh and last day, so the claim has to wrap CurrentItem to 0 instead of
    // storing 7.
    prefs().set_int("CurrentItem", 6);
    open_panel({2026, 3, 14, 10, 15, 30});
    EXPECT_TRUE(day_open(6));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(day_sprite(i), "ui/day_claimed") << i;
    ASSERT_TRUE(click(day_path(6)));
    EXPECT_EQ(pref("CurrentItem"), 0);
    EXPECT_EQ(pref("Gold"), 1000);
    EXPECT_TRUE(day_open(0));
    EXPECT_EQ(description(), "You have awarded with 1000 coins.Please Come Back Soon. Thanks!");
}

TEST_F(DailyReward, AClaimBeforeTheTimeIsUpFailsAndChangesNothing) {
    open_panel({2026, 3, 14, 10, 15, 30});
    ASSERT_TRUE(click(day_path(0)));
    tap(std::string(panel) + "/RewardDialog/OK");
    // The player sets the clock back three days: the wait only grows.
    world.platform().clock.set({2026, 3, 11, 9, 0, 0});
    run_frames(1);
    // From 03/11 09:00:00 to the saved 03/15 10:15:30 is 4 days and 1:15:30, and the four days are
    // not shown.
    EXPECT_EQ(remaining(), "Remaining Time 1:15:30");
    // Read after the first claim, so its 100 coins do not count as a change.
    const int gold = pref("Gold");
    ASSERT_TRUE(click(day_path(1)));
    EXPECT_EQ(heading(), "Failed");
    EXPECT_EQ(description(), "Please Wait Till Time Is End. Thanks!");
    EXPECT_FALSE(object(std::string(panel) + "/RewardDialog/RewardImage")
                     .get_component<lf::Image>()
                     ->enabled());
    EXPECT_EQ(pref("CurrentItem"), 1);
    EXPECT_EQ(pref("Gold"), gold);
    EXPECT_EQ(prefs().get_string("FutureDate"), "03/15/2026 10:15:30");
}

TEST_F(DailyReward, EachKindPaysIntoItsOwnPartOfTheWallet) {
    struct Case {
        item_Type kind;
        const char* key;
        int paid;
    };
    // The kind and the key do not always share a name: Cash pays into "Gems", while the Gems kind
    // pays nothing, as do Armors and None.
    const Case cases[] = {{item_Type::Coins, "Gold", 7},      {item_Type::Cash, "Gems", 7},
                          {item_Type::Medikit, "Madikit", 7}, {item_Type::Gems, "Gems", 0},
                          {item_Type::Armors, "Armor", 0},    {item_Type::None, "Gold", 0}};
    for (const Case& c : cases) {
        // Undoes the previous case's claim, which left a date a day ahead and CurrentItem at 1;
        // Day1 would otherwise be closed.
        prefs().set_string("FutureDate", "");
        prefs().set_int("CurrentItem", 0);
        open_panel({2026, 3, 14, 10, 15, 30});
        // Changed after opening, because the reward list belongs to the component of the menu just
        // opened.
        daily().ref_Get_Daily_Bonus[0].selected_Item = c.kind;
        daily().ref_Get_Daily_Bonus[0].bonus_Quantity = 7;
        // The wallet is not reset between cases: Cash has already put 7 into "Gems" when the Gems
        // case reads it, so only the difference counts.
        const int before = pref(c.key);
        ASSERT_TRUE(click(day_path(0)));
        EXPECT_EQ(pref(c.key) - before, c.paid) << lf::Codec<item_Type>::name_of(c.kind);
        // The announcement names the amount whatever was paid.
        EXPECT_EQ(description(), "You have awarded with 7 coins.Please Come Back Soon. Thanks!");
    }
}

TEST_F(DailyReward, ASavedDateThatDoesNotReadIsThePastSoTheRewardIsClaimable) {
    prefs().set_string("FutureDate", "next tuesday");
    open_panel({2026, 3, 14, 10, 15, 30});
    EXPECT_EQ(remaining(), "You Can Claim Reward");
    // Text that cannot be read gives the default DateTime, which lies before the clock's 2026.
    EXPECT_EQ(daily().TempFutureDate, DateTime{});
}

TEST_F(DailyReward, BackClosesThePanelAndTheSpecialOffer) {
    open_panel({2026, 3, 14, 10, 15, 30});
    tap(std::string(panel) + "/SpecialOffer");
    EXPECT_TRUE(shown(std::string(panel) + "/Special"));
    tap(std::string(panel) + "/Back");
    EXPECT_FALSE(shown(panel));
    // Checks the object's own flag, because a child of the closed panel would be out of sight even
    // if Back had left it on.
    EXPECT_FALSE(object(std::string(panel) + "/Special").active_self());
    EXPECT_TRUE(shown("Canvas/MainMenu"));
}

}  // namespace
