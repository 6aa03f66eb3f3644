/*
 * Lets the player pick a level of the selected mission and keeps the highlight, reward texts and
 * Game_Controller's selected_Level in step. Each enable resets the choice to level 1, reads from
 * the save how many levels are open and locks the rest. Clicks go through the shared click
 * routine, so Level_Chosen and Other_Button run after its short wait.
 */
#include "game/menu/Level_SelectionUI.h"
#include "game/core/Set_Shown.h"

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"
#include "game/menu/Click_Pattern.h"
#include "game/services/Adwell_Ads.h"

namespace {

void Say(const lf::Ref<lf::Text>& label, const std::string& text) {
    if (lf::Text* t = label.get()) t->text = text;
}

}  // namespace

void Level_SelectionUI::awake() {
    Game_Controller& game = Game_Controller::Instance();
    game.ref_Level_SelectionUI = *this;
    game.totalLevels = static_cast<int>(ref_total_levels.size());
}

void Level_SelectionUI::on_enable() {
    Game_Controller& game = Game_Controller::Instance();
    // A second visit starts on level 1 as the first does: the highlight and the reward texts
    // move back with the choice, so what is shown is what "Next" plays.
    if (current_level_Cliked != 0) {
        // Must run before current_level_Cliked is overwritten below, because changeSprite reads it
        // to find the tile to un-highlight. After a visit that ended on level 4, tile 4 turns
        // normal and tile 1 highlighted.
        changeSprite(1);
        Show_Rewards(1);
    }
    current_level_Cliked = 1;
    game.selected_Level = 1;
    selectedMission = game.selected_Mission;
    availableLevels = getAvailableLevels(selectedMission);
    unlockedLevels();
}

void Level_SelectionUI::start() {
    Set_Shown(LoadingScreen, false);
    pre_level_Cliked = 1;
    current_level_Cliked = 1;
    changeSprite(1);
    Show_Rewards(current_level_Cliked);
}

int Level_SelectionUI::getAvailableLevels(int selectedMission) {
    // A mission with no saved entry yields 1, so its first level is open from the beginning.
    return lf::world().prefs().get_int(Saved_Keys::Mission_Levels(selectedMission), 1);
}

void Level_SelectionUI::unlockedLevels() {
    for (std::size_t i = 0; i < ref_total_levels.size(); ++i) {
        // The index is 0-based and the count is not: with availableLevels 3, indexes 0 to 2 are
        // open, which are levels 1 to 3.
        const bool open = static_cast<int>(i) < availableLevels;
        if (lf::GameObject* level = ref_total_levels[i].ref_level.get()) {
            if (lf::Button* button = level->get_component<lf::Button>()) button->set_enabled(open);
        }
        Set_Shown(ref_total_levels[i].ref_lockImg, !open);
    }
}

void Level_SelectionUI::Set_Level_Sprite(int levelno, const lf::SpriteRef& sprite) {
    if (levelno < 1 || static_cast<std::size_t>(levelno) > ref_total_levels.size()) return;
    if (lf::GameObject* level =
            ref_total_levels[static_cast<std::size_t>(levelno - 1)].ref_level.get()) {
        if (lf::Image* image = level->get_component<lf::Image>()) image->sprite = sprite;
    }
}

// The old tile is reset before the new one is set, so choosing the same level again leaves it
// highlighted.
void Level_SelectionUI::changeSprite(int levelno) {
    pre_level_Cliked = current_level_Cliked;
    Set_Level_Sprite(pre_level_Cliked, NormalSprite);
    current_level_Cliked = levelno;
    Set_Level_Sprite(levelno, ClickedSprite);
}

void Level_SelectionUI::Show_Rewards(int levelno) {
    // Level 1 shows 300 and level 5 shows 460. The gold figure is set before the range check, so
    // it changes even for a level without an entry in Rewarded_Texts.
    Say(Level_Gold_Reward, std::to_string(40 * levelno + 260));
    if (levelno < 1 || static_cast<std::size_t>(levelno) > Rewarded_Texts.size()) return;
    const Level_Reward_Texts& texts = Rewarded_Texts[static_cast<std::size_t>(levelno - 1)];
    Say(Level_Cash_Reward, texts.L_Cash_Reward);
    Say(Level_Reward_Description, texts.L_Reward_Description);
}

void Level_SelectionUI::ButtonClicked(int levelNO) {
    Start_Click(*this, &Level_SelectionUI::Level_Chosen, levelNO);
}

void Level_SelectionUI::Level_Chosen(int levelNO) {
    // Checked before anything changes, so a bad number leaves the highlight, texts and
    // selected_Level as they were.
    if (levelNO < 1 || static_cast<std::size_t>(levelNO) > ref_total_levels.size()) {
        lf::error_log("Level_SelectionUI: no level " + std::to_string(levelNO));
        return;
    }
    changeSprite(levelNO);
    Show_Rewards(levelNO);
    LevelClicked = levelNO;
    Game_Controller::Instance().selected_Level = levelNO;
}

void Level_SelectionUI::BasicButtonClick(std::string name) {
    Start_Click(*this, &Level_SelectionUI::Other_Button, std::move(name));
}

void Level_SelectionUI::Other_Button(std::string name) {
    if (name == "Next") {
        showInterstitail();
        Set_Shown(LoadingScreen, true);
    }
}

void Level_SelectionUI::showInterstitail() {
    Show_Interstitial_Ads();
}
