// The catalogue as the shipped main menu scene holds it: what each mission costs, what the store
// sells and for how much, and the daily reward's days with their 24 h wait.
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/session.h"

namespace {

using nlohmann::json;

// A file that cannot be opened gives the parser no input, so it throws and the calling test fails.
json scene(const std::string& name) {
    std::ifstream in(lf::default_assets_dir() / "scenes" / (name + ".json"));
    return json::parse(in);
}

// Every component of `type` in the tree, in file order.
void find_components(const json& in, const std::string& type, std::vector<const json*>& out) {
    if (in.is_object()) {
        // Entries in a button's on_click list carry a "call" key; leaving those out keeps one that
        // also has a matching "type" from being counted as a component.
        if (in.value("type", "") == type && !in.contains("call")) out.push_back(&in);
        // The walk goes on below a match too, so components nested inside one another are all
        // found. The pointers collected lead into the document passed in.
        for (const auto& [key, value] : in.items()) find_components(value, type, out);
    } else if (in.is_array()) {
        for (const auto& value : in) find_components(value, type, out);
    }
}

// Returns a reference into `doc`, which must therefore outlive the result. None or several
// components of the type throws, so a test never reads an arbitrary one of them.
const json& fields_of(const json& doc, const std::string& type) {
    std::vector<const json*> found;
    find_components(doc, type, found);
    if (found.size() != 1) throw std::runtime_error("expected one " + type);
    return found.front()->at("fields");
}

TEST(Catalogue, TheMainMenuSellsWhatTheCatalogueSays) {
    const json menu = scene("Main_MenuS");

    std::vector<int> mission_prices;
    for (const auto& m : fields_of(menu, "Mission_SelectionUI").at("ref_total_missions"))
        mission_prices.push_back(m.at("price"));
    // Comparing whole vectors also fixes the order and the number of missions, so an eighth one
    // fails here even if the first seven keep their prices.
    EXPECT_EQ(mission_prices, (std::vector<int>{0, 1000, 2000, 3000, 4000, 5000, 6000}));

    using Row = std::tuple<std::string, std::string, int, int>;  // category key, item, price, count
    std::vector<Row> store;
    for (const auto& category : fields_of(menu, "Store_Inventroy").at("ref_Inventory_Types")) {
        for (const auto& item : category.at("ref_Inventory_Sub_Types")) {
            // An item without a quantity counts as one, while the other three values must be
            // present or at() throws.
            store.emplace_back(category.at("_PlayerPrefesKey"), item.at("inventory_Sub_name"),
                               item.at("price"), item.value("quantity", 1));
        }
    }
    // Rows follow the scene's order, category by category. The pack of five medikits costs 800,
    // against 1000 for five single ones.
    EXPECT_EQ(store, (std::vector<Row>{{"Madikit", "Medikit1", 200, 1},
                                       {"Madikit", "Medikit5", 800, 5},
                                       {"", "unlockedRapture", 500, 1},
                                       {"", "unlockedM16", 800, 1},
                                       {"", "unlockedShotGun", 1000, 1},
                                       {"", "unlockedGrenade", 1200, 1},
                                       {"", "unlockA400", 1500, 1},
                                       {"", "unlockMP44", 1800, 1},
                                       {"", "unlockSilencer", 2000, 1}}));

    using Day = std::pair<std::string, int>;
    std::vector<Day> days;
    for (const auto& day : fields_of(menu, "Daily_Reward").at("ref_Get_Daily_Bonus"))
        days.emplace_back(day.at("selected_Item"), day.at("bonus_Quantity"));
    // The position in the list is the day, so swapping two rewards fails even though the same set
    // is given.
    EXPECT_EQ(days, (std::vector<Day>{{"Coins", 100},
                                      {"Coins", 200},
                                      {"Medikit", 1},
                                      {"Cash", 5},
                                      {"Coins", 500},
                                      {"Medikit", 2},
                                      {"Coins", 1000}}));
    // Each day's button starts the next wait, of 24 hours.
    std::vector<const json*> buttons;
    find_components(menu, "Button", buttons);
    std::vector<json> waits;
    for (const json* button : buttons) {
        // A button with no on_click list yields an empty array and is passed over.
        for (const auto& call : button->at("fields").value("on_click", json::array())) {
            // A StartCounter entry must have an arg; at() throws if it is missing.
            if (call.value("call", "") == "StartCounter") waits.push_back(call.at("arg"));
        }
    }
    // Parentheses matter: this is seven elements of 24, where braces would make the two elements 7
    // and 24. The search covers the whole menu, so a StartCounter call on any further button would
    // make an eighth wait and fail.
    EXPECT_EQ(waits, std::vector<json>(7, 24));

    EXPECT_EQ(fields_of(menu, "Level_SelectionUI").at("Rewarded_Texts").size(), 25u);
}

}  // namespace
