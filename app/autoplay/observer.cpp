/*
 * Turns the state of the scene into a timed transcript and a tally by comparing each frame with
 * the one before. watch() reads soldiers, the bomb, labels, the health gauge, panels and saved
 * keys, writes a line for a difference, and keeps the new reading for the next call. It therefore
 * has to run after every world step, or short-lived changes are missed. Waves and the ending count
 * only once note() has been told "pressed Start".
 */
#include "app/autoplay/observer.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "kits/shooter/damage_handler.h"
#include "kits/widgets/display.h"

namespace lf {

namespace {

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

}  // namespace

Observer::Observer(World& world) : world_(world), scene_(world), saved_(world.prefs().watch()) {}

void Observer::event(const std::string& what) {
    lines_.push_back(fixed(world_.time(), 2) + "  " + what);
}

void Observer::note(const std::string& what) {
    // Only the first press sets the start; a later one is still written down but does not move the
    // clock that tally_.time is measured from.
    if (what == "pressed Start" && started_at_ < 0.0) started_at_ = world_.time();
    event(what);
}

// Tries a Text first, then a Label. The empty string for neither also serves watch() as "no
// earlier reading", so a label's first appearance is not an event.
std::string Observer::text_of(const char* name) {
    if (const Text* text = scene_.on_canvas_component<Text>(name)) return text->text;
    if (const auto* label = scene_.on_canvas_component<widgets::Label>(name)) return label->text;
    return {};
}

void Observer::watch() {
    // Soldiers in the field: a rise is a new wave.
    std::size_t soldiers = 0;
    for (auto* handler : scene_.soldiers()) {
        if (handler->health > 0.0f) ++soldiers;
    }
    if (soldiers > soldiers_ && started_at_ >= 0.0) {
        // Soldiers of one wave come a few frames apart: one line for them all.
        const bool same_wave = wave_line_ < lines_.size() && world_.time() - wave_time_ < 1.0;
        // Three soldiers, then two more half a second later, make 3 + 2 = 5 on one line. If one of
        // the three fell in between, the wave is still 5, with 4 in the field.
        wave_size_ = (same_wave ? wave_size_ : 0) + (soldiers - soldiers_);
        const std::string what = "wave started: " + std::to_string(wave_size_) + " soldiers, " +
                                 std::to_string(soldiers) + " in the field";
        if (same_wave) {
            // Rewritten in place under the wave's first time; this relies on lines_ only ever
            // growing, so the index stays good.
            lines_[wave_line_] = fixed(wave_time_, 2) + "  " + what;
        } else {
            wave_time_ = world_.time();
            // Taken before event() appends, so it is the index the new line will get.
            wave_line_ = lines_.size();
            event(what);
        }
    }
    // Stored when the count falls too, so the next rise is measured from those still alive.
    soldiers_ = soldiers;

    GameObject* bomb = scene_.named("Bomb");
    if (bomb && !bomb_seen_) {
        bomb_seen_ = true;
        event("bomb planted");
    }
    if (bomb_seen_ && !bomb && !bomb_gone_) {
        bomb_gone_ = true;
        // Decided in the first look after the bomb is gone: an active "Explosion" at that moment
        // means it went off.
        const bool blown = scene_.named("Explosion") != nullptr;
        event(blown ? "the bomb went off" : "bomb defused");
    }

    const std::string kills = text_of("EnemiesCountLabel");
    if (!kills_.empty() && kills != kills_) {
        ++tally_.kills;
        event("kill, " + kills);
    }
    kills_ = kills;

    if (const Image* image = scene_.on_canvas_component<Image>("PlayerHealth")) {
        const float health = image->fill_amount();
        // The first reading, while health_ is still -1, only sets the level. A fall from 1 to 0.85
        // adds 0.15; healing is never subtracted, so the total can exceed a full gauge.
        if (health_ >= 0.0f && health < health_ - 1e-6f) {
            tally_.damage += health_ - health;
            event("damage taken " + fixed(health_ - health, 3) + ", health " + fixed(health, 3));
        }
        health_ = health;
    }
    const std::string medikits = text_of("MedikitCount");
    if (!medikits_.empty() && medikits != medikits_ && medikits < medikits_) {
        ++tally_.medikits;
        event("medikit used, " + medikits + " left");
    }
    medikits_ = medikits;

    for (const char* panel : {"PausePanel", "CompletePanel", "FailedPanel", "ResultsScreen"}) {
        const bool now = scene_.shown(panel);
        // Only a change from hidden to shown is told, so a panel opened twice gets two lines.
        if (now && !panels_[panel]) event(std::string("panel shown: ") + panel);
        panels_[panel] = now;
    }

    // Only the keys written since the last look, not the whole save.
    for (const auto& [key, before] : saved_->take()) {
        const std::optional<StoredValue> now = world_.prefs().find(key);
        // Keys that were removed, or written again with the same value, are passed over.
        if (!now || now == before) continue;
        if (key == "Gold") {
            const int* was = before ? std::get_if<int>(&*before) : nullptr;
            const int gold_before = was ? *was : 0;
            // Gold going from 500 to 700 gives "coins credited: 200, 700 in all" and then the
            // plain saved line; spending gives only the latter. A missing earlier value counts as
            // 0.
            if (const int* gold = std::get_if<int>(&*now); gold && *gold > gold_before)
                event("coins credited: " + std::to_string(*gold - gold_before) + ", " +
                      std::to_string(*gold) + " in all");
        }
        event("saved " + key + " = " + format_value(*now));
    }

    if (!ended() && started_at_ >= 0.0) {
        const bool won = scene_.shown("CompletePanel");
        const bool lost = scene_.shown("FailedPanel");
        const bool results = scene_.shown("ResultsScreen");
        if (won || lost || results) {
            tally_.time = world_.time() - started_at_;
            // The results screen alone does not tell who won, so it counts as a defuse only with
            // the bomb gone, no explosion and at least a tenth of the gauge left.
            if (won || (results && bomb_gone_ && scene_.named("Explosion") == nullptr &&
                        health_ >= 0.1f)) {
                tally_.ending = "defused";
            } else {
                // Health that was never read stays at -1 and falls to "bomb", not "killed".
                tally_.ending = health_ >= 0.0f && health_ < 0.1f ? "killed" : "bomb";
            }
        }
    }
}

}  // namespace lf
