/*
 * Plays the campaign in one world, a frame at a time, until a level stays unwon, something gets
 * stuck or the wanted levels are won. Each newly opened scene gets its own player: a MenuBot in
 * the menu, a Bot with an Observer in a mission. At an end panel the Bot calls back into leave(),
 * which books the attempt, moves the mission and level on and names the button to press. What one
 * scene must tell the next stays in Campaign's fields.
 */
#include "app/autoplay/campaign.h"

#include <cstdio>
#include <cstdlib>

#include "app/autoplay/bot.h"
#include "app/autoplay/menu_bot.h"
#include "app/autoplay/mission_run.h"
#include "app/autoplay/observer.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"

namespace lf {

namespace {

// A Monday morning: the campaign's device clock starts here whatever today is.
constexpr DateTime campaign_start{2027, 3, 1, 9, 0, 0};
constexpr double day_seconds = 24.0 * 3600.0;
// A scene (a menu visit, an attempt) with no way out in this long is stuck.
constexpr double scene_limit = 900.0;

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

// Gives -1 without a digit; the callers clamp it to 0, so an unreadable text adds no coins. "x5"
// gives 5.
int number_in(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') return std::atoi(text.c_str() + i);
    }
    return -1;
}

class Campaign {
  public:
    Campaign(const CampaignOptions& options, CampaignRun& run)
        : options_(options), run_(run), world_(make_world(options.session)) {}

    void play() {
        if (options_.meshes) world_->service<Navigation>().share_cache(options_.meshes);
        if (auto* assets = dynamic_cast<AssetLibrary*>(world_->scene_source());
            assets && options_.files)
            assets->share_files(options_.files);
        for (const auto& line : world_->log().lines()) {
            if (line.level == LogLevel::error) note("error: " + line.text);
        }
        world_->platform().clock.set(campaign_start);
        std::vector<std::string> errors;
        if (!world_->open_scene("Main_MenuS", &errors)) {
            run_.stopped = errors.empty() ? "Main_MenuS would not open" : errors.front();
            return;
        }
        while (run_.stopped.empty() && !over_) frame();
        // The last win opens no further scene that would fill in its coins, so they are read here.
        if (over_ && awaiting_coins_ >= 0) run_.levels[awaiting_coins_].coins_after = gold();
        run_.game_seconds = world_->time();
    }

  private:
    // The save, as the table reads it: the campaign's bookkeeping, not the bot's knowledge.
    int gold() { return world_->prefs().get_int("Gold", 0); }

    void note(const std::string& what) {
        if (options_.transcript) run_.transcript.push_back(fixed(world_->time(), 2) + "  " + what);
    }

    void scene_opened() {
        const std::string& name = world_->scene_name();
        opened_at_ = world_->unscaled_time();
        // The coins after a win are read as the next scene opens, before a menu bot can spend
        // them.
        if (awaiting_coins_ >= 0) {
            run_.levels[awaiting_coins_].coins_after = gold();
            awaiting_coins_ = -1;
        }
        bot_.reset();
        observer_.reset();
        menu_.reset();
        if (name == "Main_MenuS") {
            note("menu opened, " + std::to_string(gold()) + " coins");
            menu_ = std::make_unique<MenuBot>(*world_,
                                              MenuVisit{mission_, level_, new_day_, medikits_});
            // Cleared with the visit that uses it, so a second visit on the same day leaves the
            // daily reward alone.
            new_day_ = false;
            visit_taken_ = false;
            return;
        }
        if (name != mission_scene(mission_)) {
            run_.stopped = "opened " + name + " instead of " + mission_scene(mission_);
            return;
        }
        // Only the first attempt starts a record; a retry, even one by way of the menu, adds to
        // it. Taking bought_ empties it, so a level reached by "Next level" does not list the same
        // purchases again.
        if (attempt_ == 0) {
            current_ = CampaignLevel{};
            current_.mission = mission_;
            current_.level = level_;
            current_.coins_before = gold();
            current_.bought = std::exchange(bought_, {});
        }
        ++attempt_;
        note("mission " + std::to_string(mission_) + " level " + std::to_string(level_) +
             ", attempt " + std::to_string(attempt_));
        // Each bot gets a seed of its own, yet the same session seed repeats them all: with seed 2
        // the first bot gets 2 * 1000003 + 1 = 2000007.
        bot_ = std::make_unique<Bot>(*world_, options_.session.seed * 1000003u + ++bots_);
        bot_->leave_by([this](std::string_view panel) { return leave(panel); });
        observer_ = std::make_unique<Observer>(*world_);
    }

    // The end panel's button, and the attempt's record.
    std::string leave(std::string_view panel) {
        // The tally is read next, so an observer that has not yet recorded the ending looks once
        // more.
        if (!observer_->ended()) observer_->watch();
        const MissionTally& tally = observer_->tally();
        // Any panel but this one counts as a loss.
        const bool won = panel == "CompletePanel";
        current_.attempts = attempt_;
        current_.time += tally.time;
        if (attempt_ == 1) {
            current_.first_won = won;
            current_.first_time = tally.time;
            current_.first_damage = tally.damage;
            current_.first_kills = tally.kills;
        }
        // What the HUD and the panel show the player.
        if (GameObject* kits = world_->find("MedikitCount")) {
            // Clamped to 0 because -1 stands for a count not known yet.
            if (const Text* count = kits->get_component<Text>())
                medikits_ = std::max(number_in(count->text), 0);
        }
        if (GameObject* reward = world_->find("Reward")) {
            if (const Text* coins = reward->get_component<Text>(); coins && won)
                coins_known_ += std::max(number_in(coins->text), 0);
        }
        note(tally.ending + " after " + fixed(tally.time, 1) + " s, " +
             std::to_string(tally.kills) + " kills, damage " + fixed(tally.damage, 2));

        if (!won) {
            // With a cap of 10, a loss on attempt 9 is tried again and one on attempt 10 ends the
            // run.
            if (attempt_ < options_.attempts_a_level) {
                // Out of medikits with coins to buy them: the store before the next try.
                const bool shopping = visited_ && visited_->worth_a_visit(coins_known_, medikits_);
                return shopping ? "Home" : "Restart";
            }
            current_.coins_after = gold();
            run_.levels.push_back(current_);
            run_.stopped = "mission " + std::to_string(mission_) + " level " +
                           std::to_string(level_) + " not won in " +
                           std::to_string(options_.attempts_a_level) + " attempts";
            return "Home";
        }
        current_.won = true;
        run_.levels.push_back(current_);
        // The record is already stored, so its place is kept for scene_opened() to fill in the
        // coins.
        awaiting_coins_ = static_cast<int>(run_.levels.size()) - 1;
        attempt_ = 0;
        ++won_;
        // Taken before level_ moves on: after level 25 of mission 1 comes level 1 of mission 2.
        const bool last_of_mission = level_ == campaign_levels;
        if (last_of_mission) {
            ++mission_;
            level_ = 1;
        } else {
            ++level_;
        }
        if (mission_ > campaign_missions || (options_.levels > 0 && won_ >= options_.levels)) {
            run_.finished = true;
            over_ = true;
            return "Home";
        }
        if (++sitting_ >= options_.levels_a_sitting) {
            // The player stops for the day and comes back tomorrow.
            sitting_ = 0;
            // The flag sends the player to the menu below and has that visit look for the daily
            // reward that the moved clock makes due.
            new_day_ = true;
            world_->platform().clock.advance(day_seconds);
            note("sitting over; the next one a day later");
        }
        const bool shopping = !visited_ || visited_->worth_a_visit(coins_known_, medikits_);
        return last_of_mission || new_day_ || shopping ? "Home" : "Next level";
    }

    void frame() {
        // The held Canvas stands for the open scene. Once its reference is empty, the next Canvas
        // found counts as a new scene and scene_opened() runs once for it.
        GameObject* canvas = canvas_.get();
        if (!canvas) {
            if (GameObject* found = world_->find("Canvas")) {
                canvas_ = Ref<GameObject>(*found);
                scene_opened();
                if (!run_.stopped.empty()) return;
            }
        }
        const double dt = options_.frame_seconds;
        if (menu_) {
            menu_->act();
            for (const auto& action : menu_->take_actions()) note("menu: " + action);
            if (!menu_->stuck().empty()) {
                run_.stopped = menu_->stuck();
                return;
            }
            // A visit's results are taken once, before menu_ is moved to visited_ at the end of
            // the frame.
            if (menu_->done() && !visit_taken_) {
                visit_taken_ = true;
                bought_ = menu_->bought();
                medikits_ = menu_->medikits();
                coins_known_ = menu_->coins_seen();
                for (const auto& item : bought_) note("bought " + item);
            }
        }
        // Inputs go in before the step and the observer looks after it, so it sees the frame those
        // inputs led to.
        if (bot_) bot_->act(dt);
        world_->step(dt);
        ++run_.frames;
        if (bot_ && observer_) {
            for (const std::string& action : bot_->take_actions()) observer_->note(action);
            observer_->watch();
        }
        if (world_->unscaled_time() - opened_at_ > scene_limit) {
            run_.stopped = world_->scene_name() + ": nothing came to an end in " +
                           fixed(scene_limit, 0) + " s (mission " + std::to_string(mission_) +
                           " level " + std::to_string(level_) + ")";
        }
        // The visit's prices stay for the decisions at the end panels.
        if (menu_ && menu_->done()) visited_ = std::move(menu_);
    }

    const CampaignOptions& options_;
    CampaignRun& run_;
    std::unique_ptr<World> world_;
    std::unique_ptr<MenuBot> menu_;
    std::unique_ptr<MenuBot> visited_;  // the last finished visit, for its prices
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<Observer> observer_;
    Ref<GameObject> canvas_;
    CampaignLevel current_;
    std::vector<std::string> bought_;
    int mission_ = 1;
    int level_ = 1;
    int attempt_ = 0;
    int won_ = 0;
    int sitting_ = 0;
    int medikits_ = -1;
    // What the player has seen: the menu's coins plus the rewards shown on won panels, not the
    // save.
    int coins_known_ = 0;
    // Index in run_.levels of the win whose coins_after is still to be read; -1 for none.
    int awaiting_coins_ = -1;
    std::uint64_t bots_ = 0;
    double opened_at_ = 0.0;  // unscaled
    bool new_day_ = true;
    bool visit_taken_ = false;
    bool over_ = false;
};

}  // namespace

CampaignRun play_campaign(const CampaignOptions& options) {
    CampaignRun run;
    Campaign(options, run).play();
    return run;
}

}  // namespace lf
