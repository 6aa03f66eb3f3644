// MenuBot: the campaign's player in the newer menu (Main_MenuS). It reads what the screens show
// (which screen is up, the top bar's coins, the locks, the prices, the "Equipped" marks, the
// dialogs' headings) and taps buttons, one tap at a time, waiting for the screen to answer
// before the next. One visit: the daily reward when it is due, the store by a fixed policy, then
// the chosen mission and level through the selection screens and "Next".
//
// Shopping policy: first the Rapture rifle; after it, one medikit at a time (200 coins) while
// fewer than two are known to be left (five once every weapon is bought); then the other weapons
// in the store's order, each as soon as the coins cover it. A mission still locked when its turn
// comes is bought at its price.
#pragma once

#include <string>
#include <vector>

#include "app/autoplay/scene_lookup.h"
#include "engine/core/world.h"

namespace lf {

struct MenuVisit {
    int mission = 1;
    int level = 1;
    bool check_daily = false;  // open the daily reward panel and claim it if it can be claimed
    int medikits = -1;         // as last seen on a mission's HUD; -1 not known yet
};

class MenuBot {
  public:
    MenuBot(World& world, MenuVisit visit);

    void act();
    // "Next" pressed on the level selection: the mission is loading.
    bool done() const { return done_; }
    // Set when the menu cannot take the bot where it wants (a locked level, a mission it cannot
    // afford, a screen that does not answer).
    const std::string& stuck() const { return stuck_; }
    // What was bought on this visit, in order ("Rapture", "Medikit", "Mission 3").
    const std::vector<std::string>& bought() const { return bought_; }
    int medikits() const { return visit_.medikits; }
    // The coins the top bar showed last.
    int coins_seen() const { return coins_; }
    // Whether a player with these coins and medikits would find something to buy, by the prices
    // this visit's store showed (true before the store has been seen).
    bool worth_a_visit(int coins, int medikits) const;
    std::vector<std::string> take_actions();

  private:
    bool shown(std::string_view path);
    // A mark on a store panel as the player saw it there, whichever panel is up now.
    bool marked(std::string_view path);
    std::string text(std::string_view path);
    bool tap(std::string_view path);
    int read_coins();
    // The store's next purchase under the policy, as a path of its button; empty for none.
    std::string next_purchase(int coins);
    void in_store();
    void in_daily_reward();

    World& world_;
    SceneLookup scene_;
    MenuVisit visit_;
    std::vector<std::string> actions_;
    std::vector<std::string> bought_;
    std::string stuck_;
    std::string pending_;  // the item whose purchase dialog is awaited
    int coins_ = 0;
    bool store_seen_ = false;
    bool rifle_bought_ = false;
    int next_weapon_price_ = 0;  // 0: every weapon bought
    int medikit_price_ = 0;
    double next_tap_ = 0.0;
    double started_ = -1.0;
    bool daily_done_ = false;
    bool shopping_done_ = false;
    bool equipped_ = true;  // nothing bought yet that wants equipping on the weapons screen
    bool level_chosen_ = false;
    bool done_ = false;
};

}  // namespace lf
