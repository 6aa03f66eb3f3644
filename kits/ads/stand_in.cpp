#include "kits/ads/stand_in.h"

#include <exception>

#include "engine/config/settings.h"

namespace lf::ads {

namespace {

const Settings* settings_of(World& world) {
    return world.find_service<Settings>();
}

}  // namespace

bool setting_flag(World& world, const char* key, bool fallback) {
    const Settings* settings = settings_of(world);
    // A missing key counts the same as missing settings: both give the fallback.
    return settings && settings->has(key) ? settings->flag(key) : fallback;
}

std::string setting_text(World& world, const char* key, const std::string& fallback) {
    const Settings* settings = settings_of(world);
    return settings && settings->has(key) ? settings->text(key) : fallback;
}

StandIn::StandIn(World& world) : world_(world) {
    if (const Settings* settings = settings_of(world);
        settings && settings->has("ads.card_seconds"))
        card_seconds_ = settings->number("ads.card_seconds");
    world.add_frame_end([this] { frame_end(); });
}

void StandIn::deliver(std::function<void()> callback) {
    due_.push_back(std::move(callback));
}

void StandIn::open_card(std::string label, std::function<void()> on_close) {
    cards_.push_back({std::move(label), world_.unscaled_time(), std::move(on_close)});
}

bool StandIn::close_card() {
    if (cards_.empty()) return false;
    // Moved out before the erase, which would destroy the card along with its on_close.
    Card card = std::move(cards_.front());
    cards_.erase(cards_.begin());
    if (card.on_close) deliver(std::move(card.on_close));
    return true;
}

void StandIn::frame_end() {
    // Callbacks may ask for more; those wait for the next frame's end.
    std::vector<std::function<void()>> now;
    now.swap(due_);
    for (auto& callback : now) {
        try {
            callback();
        } catch (const std::exception& e) {
            world_.log().error(std::string("ad SDK callback: ") + e.what());
        }
    }
    // Cards are appended as they open, so the front is the oldest and the loop can stop at the
    // first one still in time. Opened at 10.0 with 2.0 seconds, a card closes at the first frame
    // end at or after 12.0; its on_close, queued after the swap, runs one frame end later.
    while (!cards_.empty() && world_.unscaled_time() - cards_.front().opened_at >= card_seconds_) {
        close_card();
    }
}

}  // namespace lf::ads
