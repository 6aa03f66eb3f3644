/*
 * Runs the daily reward panel: one card per entry of ref_Get_Daily_Bonus, a wait between claims
 * and a dialog that reports the outcome. The saved CurrentItem is the index of the card whose turn
 * it is, and the saved FutureDate is the moment after which claiming opens, so both outlast a
 * restart. start loads the date, update compares it with the clock, and StartCounter claims or
 * refuses. ButtonId has to be called before StartCounter, because the payout looks up the pressed
 * card by that id.
 */
#include "game/core/Daily_Reward.h"
#include "game/core/Set_Shown.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/audio/Sound_Controller.h"
#include "game/core/App_Store.h"
#include "game/core/Date_Text.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/core/Store_Inventroy.h"
#include "game/menu/Click_Pattern.h"
#include "game/services/Adwell_Ads.h"
#include "kits/ads/rewarded.h"

namespace {

lf::DateTime Now() {
    return lf::world().platform().clock.now();
}

void Say(const lf::Ref<lf::Text>& label, const std::string& text) {
    if (lf::Text* t = label.get()) t->text = text;
}

void Set_Image_Enabled(const lf::Ref<lf::Image>& image, bool enabled) {
    if (lf::Image* i = image.get()) i->set_enabled(enabled);
}

}  // namespace

void Daily_Reward::start() {
    // Until ButtonId is called, the first card counts as the pressed one.
    button_Clicked_Id = 0;
    isRewardedDialougeActive = true;
    Set_Shown(Reward_Dialouge, false);
    Set_Image_Enabled(Reward_Image, false);
    stringFutureDate = lf::world().prefs().get_string(Saved_Keys::FutureDate, "");
    TempFutureDate = Parse_Date_Text(stringFutureDate);
    CurrentDate = Now();
    FutureDate = TempFutureDate;
    CheckDailyBonus();
}

void Daily_Reward::update() {
    CurrentDate = Now();
    Show_Today(CurrentDate > FutureDate);
    if (CurrentDate > FutureDate) {
        canClaimReward = true;
        Say(remaining_Time, "You Can Claim Reward");
    } else if (isRewardedDialougeActive) {
        // Whole days drop out of the hours.
        const std::int64_t remaining = FutureDate.to_seconds() - CurrentDate.to_seconds();
        // With 93784 s left (1 day, 2 h, 3 min, 4 s) this shows "2:3:4": 26 hours become 2, and
        // the parts are not padded with zeros.
        Say(remaining_Time, "Remaining Time " + std::to_string(remaining / 3600 % 24) + ":" +
                                std::to_string(remaining / 60 % 60) + ":" +
                                std::to_string(remaining % 60));
        canClaimReward = false;
    }
}

void Daily_Reward::StartCounter(int hours) {
    Play_Button_Sound();
    if (!canClaimReward) {
        // Too early: the dialog reports the failure, and neither the saved date nor the saved card
        // changes.
        isrewardClaimed = false;
        RewardHandler();
        return;
    }
    // Emptying the saved date makes SetDate store the new one; otherwise it would load the old
    // date again.
    lf::world().prefs().set_string(Saved_Keys::FutureDate, "");
    i_Years = i_Months = i_Days = i_Hours = i_Minutes = 0;
    // Multiplied in 64 bits and then held within int: 24 hours give 86400, while 600000 hours
    // would give 2160000000 and are cut to 2147483647.
    const std::int64_t wait =
        std::clamp<std::int64_t>(std::int64_t{hours} * 3600, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
    // Holds the whole wait for now; further down it is reused for just the seconds field of the
    // target date.
    i_Seconds = static_cast<int>(wait);
    FutureDate = Now().plus_seconds(static_cast<double>(i_Seconds));
    s_Years = std::to_string(FutureDate.year);
    s_Months = std::to_string(FutureDate.month);
    s_Days = std::to_string(FutureDate.day);
    s_Hours = std::to_string(FutureDate.hour);
    s_Minutes = std::to_string(FutureDate.minute);
    s_Seconds = std::to_string(FutureDate.second);
    i_Years = std::stoi(s_Years);
    i_Months = std::stoi(s_Months);
    i_Days = std::stoi(s_Days);
    i_Hours = std::stoi(s_Hours);
    i_Minutes = std::stoi(s_Minutes);
    i_Seconds = std::stoi(s_Seconds);
    // Reads the i_ fields, so they must all be filled by now.
    SetDate();
    // Moves the saved card on before CheckDailyBonus redraws, so the next card becomes the active
    // one. The payout below goes by the pressed id, so this step does not change which entry is
    // paid.
    HandlingTheBonuses();
    CheckDailyBonus();
    if (const Get_Daily_Bonus* day = Day_Pressed())
        addInventory(std::string(lf::Codec<item_Type>::name_of(day->selected_Item)));
    Sound_Event(&Sound_Controller::playRewardClaimed);
    // The payout has already run, so it does not hinge on how the ad ends.
    world().service<lf::ads::Rewarded>().show(std::nullopt, Logging_Rewarded_Options());
}

// A date already saved wins over the i_ fields. A new one is written, read back and parsed, so the
// date in memory is the same one a restart would load.
void Daily_Reward::SetDate() {
    lf::Prefs& prefs = lf::world().prefs();
    stringFutureDate = prefs.get_string(Saved_Keys::FutureDate, "");
    if (stringFutureDate.empty()) {
        FutureDate = lf::DateTime{i_Years, i_Months, i_Days, i_Hours, i_Minutes, i_Seconds};
        prefs.set_string(Saved_Keys::FutureDate, Date_Text(FutureDate));
        stringFutureDate = prefs.get_string(Saved_Keys::FutureDate, "");
    }
    TempFutureDate = Parse_Date_Text(stringFutureDate);
    FutureDate = TempFutureDate;
}

void Daily_Reward::HandlingTheBonuses() {
    const int days = static_cast<int>(ref_Get_Daily_Bonus.size());
    // Set_Reward_Item adds its argument, so the last card needs a negative step: with 7 cards,
    // index 6 plus (1 - 7) returns to 0.
    if (Get_Reward_Item() == days - 1) {
        Set_Reward_Item(1 - days);
    } else {
        Set_Reward_Item(1);
    }
    isrewardClaimed = true;
    RewardHandler();
}

// ButtonId stores any number it is given, so the range is checked here and callers must expect
// null.
const Get_Daily_Bonus* Daily_Reward::Day_Pressed() const {
    if (button_Clicked_Id < 0 ||
        static_cast<std::size_t>(button_Clicked_Id) >= ref_Get_Daily_Bonus.size())
        return nullptr;
    return &ref_Get_Daily_Bonus[static_cast<std::size_t>(button_Clicked_Id)];
}

void Daily_Reward::RewardHandler() {
    Set_Shown(Reward_Dialouge, true);
    if (isrewardClaimed) {
        Set_Image_Enabled(Reward_Image, true);
        Say(Reward_Text_Heading, "Congratulations");
        const Get_Daily_Bonus* day = Day_Pressed();
        // The announcement says coins whatever the kind of the reward.
        Say(Reward_Text_Description, "You have awarded with " +
                                         std::to_string(day ? day->bonus_Quantity : 0) +
                                         " coins.Please Come Back Soon. Thanks!");
        // Stays false until OK in Panel_Button; meanwhile update leaves the countdown text alone.
        isRewardedDialougeActive = false;
    } else {
        Set_Image_Enabled(Reward_Image, false);
        Say(Reward_Text_Heading, "Failed");
        Say(Reward_Text_Description, "Please Wait Till Time Is End. Thanks!");
    }
}

// Only the card whose index equals the saved one can be pressed. The clock is not consulted here;
// StartCounter turns down an early claim.
void Daily_Reward::CheckDailyBonus() {
    const int current = Get_Reward_Item();
    for (std::size_t i = 0; i < ref_Get_Daily_Bonus.size(); ++i) {
        const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[i];
        if (lf::Button* button = day.bonus_Button.get())
            button->interactable = static_cast<int>(i) == current;
        Say(day.bonus_day_Text, day.bonus_day_string);
    }
    changeSprite();
}

void Daily_Reward::changeSprite() {
    const int current = Get_Reward_Item();
    for (std::size_t i = 0; i < ref_Get_Daily_Bonus.size(); ++i) {
        const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[i];
        lf::Button* button = day.bonus_Button.get();
        lf::Image* picture = button ? button->game_object().get_component<lf::Image>() : nullptr;
        if (static_cast<int>(i) < current) {
            if (picture) picture->sprite = day.claim_Sprite;
            // Each claimed card overwrites this picture, so the latest wins: with current at 3,
            // cards 0, 1 and 2 are visited and card 2's sprite remains.
            if (lf::Image* reward = Reward_Image.get()) reward->sprite = day.reward_Sprite;
        } else if (picture) {
            picture->sprite = day.noraml_Sprite;
        }
    }
}

// Repaints the current card alone, over what changeSprite gave it. Without a today_Sprite the card
// keeps its picture, but the hint still changes.
void Daily_Reward::Show_Today(bool claimable) {
    const int current = Get_Reward_Item();
    if (current >= 0 && static_cast<std::size_t>(current) < ref_Get_Daily_Bonus.size() &&
        !today_Sprite.empty()) {
        const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[static_cast<std::size_t>(current)];
        lf::Button* button = day.bonus_Button.get();
        if (lf::Image* picture =
                button ? button->game_object().get_component<lf::Image>() : nullptr)
            picture->sprite = claimable ? today_Sprite : day.noraml_Sprite;
    }
    Say(claim_Hint, claimable ? "Click the lit card to claim today's reward."
                              : "The next card lights up when the time runs out.");
}

// Names are matched exactly, and one other than these three pays nothing. An unknown pressed id or
// a missing wallet also ends without a payout.
void Daily_Reward::addInventory(std::string ItemName) {
    const Get_Daily_Bonus* day = Day_Pressed();
    Store_Inventroy* wallet = Game_Controller::Instance().ref_Store_Inventory.get();
    if (!day || !wallet) return;
    const int quantity = day->bonus_Quantity;
    if (ItemName == "Coins") {
        wallet->Set_Total_Gold(quantity);
    } else if (ItemName == "Cash") {
        wallet->Set_Total_Gems(quantity);
    } else if (ItemName == "Medikit") {
        wallet->Set_Madikit(quantity);
    }
}

void Daily_Reward::ButtonId(int iD) {
    button_Clicked_Id = iD;
    lf::debug_log("The button id = " + std::to_string(iD));
}

void Daily_Reward::ButtonClicked(std::string name) {
    Start_Click(*this, &Daily_Reward::Panel_Button, std::move(name));
}

void Daily_Reward::Panel_Button(std::string name) {
    if (name == "Back") {
        Set_Shown(Daily_Bonus_Dialouge, false);
        Set_Shown(Cristmiss_Special, false);
    } else if (name == "OK") {
        Set_Shown(Reward_Dialouge, false);
        isRewardedDialougeActive = true;
    } else if (name == "Santa") {
        Open_App_Store_Page(App_Store_Page::Details);
    }
}

void Daily_Reward::ref_OpenPoPUP() {
    Play_Button_Sound();
    Set_Shown(Cristmiss_Special, true);
}

int Daily_Reward::Get_Reward_Item() {
    // With nothing saved yet, the first card is current.
    return lf::world().prefs().get_int(Saved_Keys::CurrentItem, 0);
}

// The value is a step, not a new index: passing 1 while 2 is saved stores 3.
void Daily_Reward::Set_Reward_Item(int value) {
    lf::world().prefs().set_int(Saved_Keys::CurrentItem, Get_Reward_Item() + value);
}
