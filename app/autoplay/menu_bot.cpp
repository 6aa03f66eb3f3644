/*
 * Takes the menu from whatever screen is showing to the start of the wanted level, claiming the
 * daily reward, shopping and equipping on the way. act() is called again and again; each time it
 * judges by what is shown where it is and makes at most one tap, and tap() then sets the pause
 * before the next. The plan lives in a few flags (daily reward done, shopping done, weapon
 * equipped, level chosen) that decide which way to leave a screen. in_store() also keeps the
 * prices, from which worth_a_visit() answers after the visit is over.
 */
#include "app/autoplay/menu_bot.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/input/widgets.h"
#include "engine/ui/ui.h"

namespace lf {

namespace {

// The store's weapons panel in its order (the buttons' names), the rifle first by policy.
constexpr std::array<const char*, 7> weapon_order = {"Rapture", "M16",  "Shotgun", "Grenades",
                                                     "A400",    "MP44", "Silencer"};
constexpr int medikits_kept = 2;
constexpr int medikits_kept_armed = 5;  // once every weapon is bought
// A screen answers a tap after the click sound's 0.1 s; the bot looks again a little later.
constexpr double tap_interval = 0.3;
// A visit that has not reached "Next" in this long has met a screen that does not answer.
constexpr double visit_limit = 120.0;

// The first whole number in a text ("1000 Coins", "x5", "1 Medikit"); 0 without one.
int number_in(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) return std::atoi(text.c_str() + i);
    }
    return 0;
}

}  // namespace

MenuBot::MenuBot(World& world, MenuVisit visit)
    : world_(world), scene_(world), visit_(visit), daily_done_(!visit.check_daily) {}

std::vector<std::string> MenuBot::take_actions() {
    return std::exchange(actions_, {});
}

bool MenuBot::shown(std::string_view path) {
    GameObject* object = scene_.at(path);
    return object && object->active_in_hierarchy();
}

// Asks only the object's own flag, so it reads the mark even while the panel around it is hidden;
// shown() needs the parents active as well.
bool MenuBot::marked(std::string_view path) {
    GameObject* object = scene_.at(path);
    return object && object->active_self();
}

std::string MenuBot::text(std::string_view path) {
    GameObject* object = scene_.at(path);
    const Text* label = object ? object->get_component<Text>() : nullptr;
    return label ? label->text : std::string();
}

// False means nothing was tapped, which callers use to try another button. Only a tap that landed
// starts the pause, so a failed one can be tried again at the next call.
bool MenuBot::tap(std::string_view path) {
    GameObject* object = scene_.at(path);
    if (!object || !object->active_in_hierarchy()) return false;
    Button* button = object->get_component<Button>();
    if (!button || !click_widget(world_, *button)) return false;
    actions_.push_back("tapped " + std::string(path));
    next_tap_ = world_.unscaled_time() + tap_interval;
    return true;
}

int MenuBot::read_coins() {
    coins_ = number_in(text("TopBar/Gold"));
    return coins_;
}

// Gives the path of the one thing to buy now, empty when the policy would rather save: the first
// weapon before all else, then medikits up to the number kept, then the next weapon in order. With
// 1500 coins, the first weapon owned, the next at 2000 and kits at 500, a player with 1 medikit
// buys a kit and one with 2 buys nothing.
std::string MenuBot::next_purchase(int coins) {
    auto weapon_price = [&](const char* name) {
        return number_in(text("Store/Weapons/" + std::string(name) + "/Price"));
    };
    auto bought = [&](const char* name) {
        return marked("Store/Weapons/" + std::string(name) + "/Equipped");
    };
    auto weapon = [&](const char* name) -> std::string {
        if (bought(name) || weapon_price(name) > coins) return {};
        return "Store/Weapons/" + std::string(name);
    };
    if (!bought(weapon_order[0])) return weapon(weapon_order[0]);
    bool armed = true;
    for (const char* name : weapon_order) armed = armed && bought(name);
    // A negative count means not known, and then no medikit is bought.
    if (visit_.medikits >= 0 && visit_.medikits < (armed ? medikits_kept_armed : medikits_kept) &&
        number_in(text("Store/Items/Medikit1/Price")) <= coins)
        return "Store/Items/Medikit1";
    for (const char* name : weapon_order) {
        if (bought(name)) continue;
        return weapon(name);  // in order: the next one waits for its coins
    }
    return {};
}

bool MenuBot::worth_a_visit(int coins, int medikits) const {
    if (!store_seen_) return true;
    if (next_weapon_price_ > 0 && coins >= next_weapon_price_) return true;
    // A price of 0 is what in_store() leaves when each weapon is marked as bought, so the larger
    // stock applies.
    const int kept = next_weapon_price_ == 0 ? medikits_kept_armed : medikits_kept;
    return rifle_bought_ && medikits >= 0 && medikits < kept && coins >= medikit_price_;
}

void MenuBot::in_store() {
    const int coins = read_coins();
    // Read anew at each look, so what remains after the visit already reflects the last purchase.
    store_seen_ = true;
    rifle_bought_ = marked("Store/Weapons/" + std::string(weapon_order[0]) + "/Equipped");
    medikit_price_ = number_in(text("Store/Items/Medikit1/Price"));
    next_weapon_price_ = 0;
    for (const char* name : weapon_order) {
        if (marked("Store/Weapons/" + std::string(name) + "/Equipped")) continue;
        next_weapon_price_ = number_in(text("Store/Weapons/" + std::string(name) + "/Price"));
        break;
    }
    const std::string item = next_purchase(coins);
    if (item.empty()) {
        if (!equipped_) {
            // The weapons screen's button sits on the weapons panel.
            if (!tap("Store/Weapons/WeaponsScreen")) tap("Store/Tabs/Weapons");
            return;
        }
        shopping_done_ = true;
        tap("TopBar/Back");
        return;
    }
    // The item's panel first, by its tab.
    const std::string panel = item.substr(0, item.rfind('/'));
    if (!shown(panel)) {
        tap(panel == "Store/Items" ? "Store/Tabs/Items" : "Store/Tabs/Weapons");
        return;
    }
    // Kept as "Medikit1", say, for act(), which books the item only once the result dialog
    // confirms the purchase.
    if (tap(item)) pending_ = item.substr(item.rfind('/') + 1);
}

// Runs over several looks: tap the day, close the dialog, then go back. The dialog is checked
// first because it lies over the days.
void MenuBot::in_daily_reward() {
    if (shown("DailyReward/RewardDialog")) {
        actions_.push_back("daily reward: " + text("DailyReward/RewardDialog/Heading") + ", " +
                           text("DailyReward/RewardDialog/Description"));
        tap("DailyReward/RewardDialog/OK");
        daily_done_ = true;
        return;
    }
    if (!daily_done_ && text("DailyReward/RemainingTime") == "You Can Claim Reward") {
        // Only the day that is due can be tapped.
        for (int day = 1; day <= 7; ++day) {
            const std::string path = "DailyReward/Days/Day" + std::to_string(day);
            GameObject* object = scene_.at(path);
            const Button* button = object ? object->get_component<Button>() : nullptr;
            if (!button || !button->interactable) continue;
            const std::string reward = text(path);
            if (tap(path)) {
                // "1 Medikit" raises the count by 1, so the store has that many fewer to buy.
                if (reward.find("Medikit") != std::string::npos && visit_.medikits >= 0)
                    visit_.medikits += number_in(reward);
                bought_.push_back("daily " + reward);
            }
            return;
        }
    }
    daily_done_ = true;
    tap("DailyReward/Back");
}

void MenuBot::act() {
    const double now = world_.unscaled_time();
    if (started_ < 0.0) started_ = now;
    if (done_ || !stuck_.empty() || now < next_tap_) return;
    if (now - started_ > visit_limit) {
        stuck_ = "the menu did not reach mission " + std::to_string(visit_.mission) + " level " +
                 std::to_string(visit_.level) + " in " + std::to_string(int(visit_limit)) + " s";
        return;
    }
    if (shown("Loading")) return;

    // Dialogs over the screens first.
    if (shown("Store/Result")) {
        const std::string heading = text("Store/Result/Heading");
        // pending_ says what was bought. It is cleared below, so a dialog still showing at the
        // next look is not counted twice.
        if (heading == "Congrats" && !pending_.empty()) {
            bought_.push_back(pending_ == "Medikit1" ? "Medikit" : pending_);
            if (pending_ == "Medikit1") {
                ++visit_.medikits;
            } else {
                equipped_ = false;
            }
        }
        pending_.clear();
        if (heading != "Congrats") shopping_done_ = true;  // the coins read wrong: leave it
        if (!tap("Store/Result/CongratsButtons/OK")) tap("Store/Result/NotEnoughButtons/Cancel");
        return;
    }
    if (shown("Weapons/Result")) {
        tap("Weapons/Result/OK");
        return;
    }
    if (shown("MissionSelection/Popup")) {
        if (text("MissionSelection/Popup/Heading") == "Congratulation")
            bought_.push_back("Mission " + std::to_string(visit_.mission));
        tap("MissionSelection/Popup/Close");
        return;
    }
    if (shown("DailyReward")) {
        in_daily_reward();
        return;
    }

    if (shown("MainMenu")) {
        read_coins();
        if (!daily_done_) {
            tap("MainMenu/Daily_Reward");
        } else if (!shopping_done_) {
            tap("TopBar/Store");
        } else {
            tap("MainMenu/Play");
        }
        return;
    }
    if (shown("Store")) {
        in_store();
        return;
    }
    if (shown("Weapons")) {
        // The weapon just bought is the one to carry.
        for (auto it = bought_.rbegin(); it != bought_.rend() && !equipped_; ++it) {
            // The list also holds medikits, rewards and missions; an entry without such a button
            // fails the tap and an earlier one is tried.
            if (tap("Weapons/" + *it + "/Equip")) equipped_ = true;
        }
        // Set even when no button was found, or the store would send the bot back here over and
        // over.
        equipped_ = true;
        // True only when no equip tap was made in this look, since tap() moves next_tap_ ahead;
        // otherwise Back waits for the next look.
        if (next_tap_ <= now) tap("TopBar/Back");
        return;
    }
    if (shown("MissionSelection")) {
        const std::string mission = "MissionSelection/Mission" + std::to_string(visit_.mission);
        if (shown(mission + "/Lock")) {
            const int price = number_in(text(mission + "/Lock/Price"));
            // The lock's price must be on hand before the mission is tapped; short of it the visit
            // ends as stuck.
            if (read_coins() < price) {
                stuck_ = "mission " + std::to_string(visit_.mission) + " is locked and costs " +
                         std::to_string(price) + " coins; " + std::to_string(coins_) + " on hand";
                return;
            }
        }
        tap(mission);
        return;
    }
    if (shown("LevelSelection")) {
        const std::string level = "LevelSelection/Level" + std::to_string(visit_.level);
        if (shown(level + "/Lock")) {
            stuck_ = "level " + std::to_string(visit_.level) + " of mission " +
                     std::to_string(visit_.mission) + " is locked";
            return;
        }
        // One tap a look: the level first, then Next at a later one, and only that second tap ends
        // the visit.
        if (!level_chosen_) {
            level_chosen_ = tap(level);
        } else if (tap("LevelSelection/Next")) {
            done_ = true;
        }
        return;
    }
}

}  // namespace lf
