// Daily_Reward: the newer main menu's daily reward panel. A fixed cycle of days (scene data)
// pays one reward per waiting period into the wallet; the end of the waiting period is saved as
// a date text under "FutureDate" and the panel counts down to it on the platform clock.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/platform/clock.h"
#include "engine/scene/asset_ref.h"
#include "engine/ui/ui.h"
#include "game/core/Field_Codecs.h"

enum class item_Type : int {
    None = 0,
    Coins = 1,
    Cash = 2,
    Gems = 3,
    Medikit = 4,
    Armors = 5,
    Missiles = 6,
    AirStrikes = 7
};

template <>
struct Enum_Names<item_Type> {
    static constexpr std::array<std::string_view, 8> names = {
        "None", "Coins", "Cash", "Gems", "Medikit", "Armors", "Missiles", "AirStrikes"};
};

// One day of the cycle.
struct Get_Daily_Bonus {
    item_Type selected_Item = item_Type::None;
    int bonus_Quantity = 0;
    lf::Ref<lf::Button> bonus_Button;
    std::string bonus_day_string;
    lf::Ref<lf::Text> bonus_day_Text;
    lf::SpriteRef noraml_Sprite;
    lf::SpriteRef claim_Sprite;
    lf::SpriteRef reward_Sprite;

    template <class V>
    static void fields(V& v) {
        v("selected_Item", &Get_Daily_Bonus::selected_Item);
        v("bonus_Quantity", &Get_Daily_Bonus::bonus_Quantity);
        v("bonus_Button", &Get_Daily_Bonus::bonus_Button);
        v("bonus_day_string", &Get_Daily_Bonus::bonus_day_string);
        v("bonus_day_Text", &Get_Daily_Bonus::bonus_day_Text);
        v("noraml_Sprite", &Get_Daily_Bonus::noraml_Sprite);
        v("claim_Sprite", &Get_Daily_Bonus::claim_Sprite);
        v("reward_Sprite", &Get_Daily_Bonus::reward_Sprite);
    }
};

class Daily_Reward : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> Cristmiss_Special;
    lf::Ref<lf::GameObject> Daily_Bonus_Dialouge;
    lf::Ref<lf::GameObject> Reward_Dialouge;
    lf::Ref<lf::Text> Reward_Text_Heading;
    lf::Ref<lf::Text> Reward_Text_Description;
    lf::Ref<lf::Image> Reward_Image;
    lf::Ref<lf::Text> remaining_Time;
    lf::DateTime FutureDate;
    lf::DateTime CurrentDate;
    int i_Years = 0;
    int i_Months = 0;
    int i_Days = 0;
    int i_Hours = 0;
    int i_Minutes = 0;
    int i_Seconds = 0;
    std::string s_Years;
    std::string s_Months;
    std::string s_Days;
    std::string s_Hours;
    std::string s_Minutes;
    std::string s_Seconds;
    bool canClaimReward = false;
    bool isrewardClaimed = false;
    // The countdown shows; false while a claim's result dialog is open.
    bool isRewardedDialougeActive = false;
    int button_Clicked_Id = 0;
    std::vector<Get_Daily_Bonus> ref_Get_Daily_Bonus;
    std::string stringFutureDate;
    lf::DateTime TempFutureDate;
    // The window's guidance beside the Part's own texts: the card to press while a reward is
    // due shows `today_Sprite`, and `claim_Hint` says what to do.
    lf::SpriteRef today_Sprite;
    lf::Ref<lf::Text> claim_Hint;

    void start() override;
    void update() override;

    // The claim; `hours` is the waiting period that starts with it.
    void StartCounter(int hours);
    void ButtonId(int iD);
    void ButtonClicked(std::string name);
    void ref_OpenPoPUP();
    int Get_Reward_Item();
    void Set_Reward_Item(int value);
    void CheckDailyBonus();
    void changeSprite();
    void SetDate();
    void HandlingTheBonuses();
    void RewardHandler();
    void addInventory(std::string ItemName);

    template <class V>
    static void fields(V& v) {
        v("Cristmiss_Special", &Daily_Reward::Cristmiss_Special);
        v("Daily_Bonus_Dialouge", &Daily_Reward::Daily_Bonus_Dialouge);
        v("Reward_Dialouge", &Daily_Reward::Reward_Dialouge);
        v("Reward_Text_Heading", &Daily_Reward::Reward_Text_Heading);
        v("Reward_Text_Description", &Daily_Reward::Reward_Text_Description);
        v("Reward_Image", &Daily_Reward::Reward_Image);
        v("remaining_Time", &Daily_Reward::remaining_Time);
        v("FutureDate", &Daily_Reward::FutureDate);
        v("CurrentDate", &Daily_Reward::CurrentDate);
        v("i_Years", &Daily_Reward::i_Years);
        v("i_Months", &Daily_Reward::i_Months);
        v("i_Days", &Daily_Reward::i_Days);
        v("i_Hours", &Daily_Reward::i_Hours);
        v("i_Minutes", &Daily_Reward::i_Minutes);
        v("i_Seconds", &Daily_Reward::i_Seconds);
        v("s_Years", &Daily_Reward::s_Years);
        v("s_Months", &Daily_Reward::s_Months);
        v("s_Days", &Daily_Reward::s_Days);
        v("s_Hours", &Daily_Reward::s_Hours);
        v("s_Minutes", &Daily_Reward::s_Minutes);
        v("s_Seconds", &Daily_Reward::s_Seconds);
        v("canClaimReward", &Daily_Reward::canClaimReward);
        v("isrewardClaimed", &Daily_Reward::isrewardClaimed);
        v("isRewardedDialougeActive", &Daily_Reward::isRewardedDialougeActive);
        v("button_Clicked_Id", &Daily_Reward::button_Clicked_Id);
        v("ref_Get_Daily_Bonus", &Daily_Reward::ref_Get_Daily_Bonus);
        v("stringFutureDate", &Daily_Reward::stringFutureDate);
        v("TempFutureDate", &Daily_Reward::TempFutureDate);
        v("today_Sprite", &Daily_Reward::today_Sprite);
        v("claim_Hint", &Daily_Reward::claim_Hint);
    }
    template <class V>
    static void operations(V& v) {
        v.op("StartCounter", &Daily_Reward::StartCounter);
        v.op("ButtonId", &Daily_Reward::ButtonId);
        v.op("ButtonClicked", &Daily_Reward::ButtonClicked);
        v.op("ref_OpenPoPUP", &Daily_Reward::ref_OpenPoPUP);
        v.op("Get_Reward_Item", &Daily_Reward::Get_Reward_Item);
        v.op("Set_Reward_Item", &Daily_Reward::Set_Reward_Item);
    }

  private:
    void Panel_Button(std::string name);
    // The day last pressed, or null when no day of the cycle has that index.
    const Get_Daily_Bonus* Day_Pressed() const;
    // Lights the day due while a claim is possible and says so under the countdown.
    void Show_Today(bool claimable);
};
