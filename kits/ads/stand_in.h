// StandIn: what the outside-SDK stand-ins (ads, leaderboard) share in a world: the record of
// every request in the order made (headless runs and tests read it), the placeholder cards that
// the window shows for an ad on screen, and SDK callbacks, which run at the end of the frame of
// the request (never inside it, as an SDK's would not), or at the end of the next frame when
// asked for outside a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace lf::ads {

struct Card {
    std::string label;       // "Interstitial default", "Rewarded video getFreeCoins", ...
    double opened_at = 0.0;  // unscaled time
    std::function<void()> on_close;
};

class StandIn final : public WorldService {
  public:
    explicit StandIn(World& world);

    void record(std::string request) { requests_.push_back(std::move(request)); }
    const std::vector<std::string>& requests() const { return requests_; }
    void clear_requests() { requests_.clear(); }

    // Runs `callback` at the end of this frame; an exception it throws becomes an error line.
    void deliver(std::function<void()> callback);

    // A card stays open `card_seconds` of real time ("ads.card_seconds"), or until closed.
    void open_card(std::string label, std::function<void()> on_close = {});
    const std::vector<Card>& cards() const { return cards_; }
    // Closes the oldest card (a click on it); false when none is open.
    bool close_card();

  private:
    void frame_end();

    World& world_;
    std::vector<std::string> requests_;
    std::vector<std::function<void()>> due_;
    std::vector<Card> cards_;
    double card_seconds_ = 2.0;
};

// A stand-in's setting: the value in the settings, or `fallback` in a world without them.
bool setting_flag(World& world, const char* key, bool fallback);
std::string setting_text(World& world, const char* key, const std::string& fallback);

}  // namespace lf::ads
