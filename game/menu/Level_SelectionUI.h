// Level_SelectionUI: the newer menu's level selection (screen 2). One level list serves every
// mission; when it first becomes active it registers in Game_Controller with the level count.
// Every visit starts on level 1, highlighted with its reward texts; "Next" plays the chosen level
// through the loading overlay.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"
#include "engine/ui/ui.h"

// One level's tile in the list. Position gives the level number: entry 0 is level 1.
struct Levels_Meta {
    // The tile itself. Its Button component is switched on or off with the lock, and its Image
    // component carries the highlight; a missing component is skipped.
    lf::Ref<lf::GameObject> ref_level;
    // Shown while the level is locked, hidden once it is open.
    lf::Ref<lf::GameObject> ref_lockImg;

    template <class V>
    static void fields(V& v) {
        v("ref_level", &Levels_Meta::ref_level);
        v("ref_lockImg", &Levels_Meta::ref_lockImg);
    }
};

// Reward wording for one level, matched by position like Levels_Meta, so entry 0 belongs to level
// 1.
struct Level_Reward_Texts {
    std::string Name;
    std::string L_Gold_Reward;
    std::string L_Cash_Reward;
    std::string L_Reward_Description;

    template <class V>
    static void fields(V& v) {
        v("Name", &Level_Reward_Texts::Name);
        v("L_Gold_Reward", &Level_Reward_Texts::L_Gold_Reward);
        v("L_Cash_Reward", &Level_Reward_Texts::L_Cash_Reward);
        v("L_Reward_Description", &Level_Reward_Texts::L_Reward_Description);
    }
};

class Level_SelectionUI : public lf::Behaviour {
  public:
    // Put on the tile that loses the highlight; ClickedSprite goes on the one that gains it.
    lf::SpriteRef NormalSprite;
    lf::SpriteRef ClickedSprite;
    lf::Ref<lf::GameObject> LoadingScreen;
    // Its size is the level count given to Game_Controller in awake and the upper limit for a
    // clicked level number.
    std::vector<Levels_Meta> ref_total_levels;
    // May be shorter than ref_total_levels; a level past its end changes only the gold figure.
    std::vector<Level_Reward_Texts> Rewarded_Texts;
    // How many levels are open, counted from level 1. Read anew from the save on each enable.
    int availableLevels = 0;
    // Copied from Game_Controller on enable, so a mission change made while the screen is up shows
    // only at the next enable.
    int selectedMission = 0;
    // Set only by a click on a valid level number; the reset to level 1 on enable leaves it alone.
    int LevelClicked = 0;
    // The level highlighted before the last changeSprite call; equal to current_level_Cliked when
    // the same level is chosen twice.
    int pre_level_Cliked = 0;
    // The highlighted level, 1-based. The default 0 means no visit yet, which on_enable uses to
    // skip the reset of highlight and texts.
    int current_level_Cliked = 0;
    // Filled from the level number by a formula, not from Rewarded_Texts.
    lf::Ref<lf::Text> Level_Gold_Reward;
    lf::Ref<lf::Text> Level_Cash_Reward;
    lf::Ref<lf::Text> Level_Reward_Description;

    void awake() override;
    void on_enable() override;
    void start() override;

    // `levelNO` is 1-based.
    void ButtonClicked(int levelNO);
    // Only "Next" has an effect; other names just play the click.
    void BasicButtonClick(std::string name);
    int getAvailableLevels(int selectedMission);
    // Applies availableLevels as it stands, so that field has to be refreshed first.
    void unlockedLevels();
    // Moves the highlight only; the reward texts and selected_Level are left to the caller.
    void changeSprite(int levelno);
    void showInterstitail();

    template <class V>
    static void fields(V& v) {
        v("NormalSprite", &Level_SelectionUI::NormalSprite);
        v("ClickedSprite", &Level_SelectionUI::ClickedSprite);
        v("LoadingScreen", &Level_SelectionUI::LoadingScreen);
        v("ref_total_levels", &Level_SelectionUI::ref_total_levels);
        v("Rewarded_Texts", &Level_SelectionUI::Rewarded_Texts);
        v("availableLevels", &Level_SelectionUI::availableLevels);
        v("selectedMission", &Level_SelectionUI::selectedMission);
        v("LevelClicked", &Level_SelectionUI::LevelClicked);
        v("pre_level_Cliked", &Level_SelectionUI::pre_level_Cliked);
        v("current_level_Cliked", &Level_SelectionUI::current_level_Cliked);
        v("Level_Gold_Reward", &Level_SelectionUI::Level_Gold_Reward);
        v("Level_Cash_Reward", &Level_SelectionUI::Level_Cash_Reward);
        v("Level_Reward_Description", &Level_SelectionUI::Level_Reward_Description);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ButtonClicked", &Level_SelectionUI::ButtonClicked);
        v.op("BasicButtonClick", &Level_SelectionUI::BasicButtonClick);
        v.op("getAvailableLevels", &Level_SelectionUI::getAvailableLevels);
        v.op("unlockedLevels", &Level_SelectionUI::unlockedLevels);
        v.op("changeSprite", &Level_SelectionUI::changeSprite);
        v.op("showInterstitail", &Level_SelectionUI::showInterstitail);
    }

  private:
    void Level_Chosen(int levelNO);
    void Other_Button(std::string name);
    // The gold figure and reward texts of level `levelno`.
    void Show_Rewards(int levelno);
    // Ignores a number outside the list, so changeSprite can pass 0 when no level was highlighted
    // before.
    void Set_Level_Sprite(int levelno, const lf::SpriteRef& sprite);
};
