// Rewarded: the rewarded-video SDK stand-in. Support and readiness queries, initialisation with
// the game identifier, and shows that end with a result. Requests are recorded as
// "rewarded_init ID" and "rewarded_show PLACEMENT" (the name, or "default"), with " callback"
// appended when the options carry a result callback.
//
// Stand-in behaviour, from the settings and changeable by scenario steps: `supported`
// ("ads.rewarded.supported"), `ready` ("ads.rewarded.ready") and the `result` a show ends with
// ("ads.rewarded.result": "Failed", "Skipped" or "Finished"). A show while not ready or not
// supported ends Failed. The callback runs at the end of the frame of the show.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/world.h"

namespace lf::ads {

// The show result contract: failed 0, skipped 1, finished 2.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// "Failed", "Skipped", "Finished".
const char* result_name(ShowResult result);
std::optional<ShowResult> result_named(std::string_view name);

struct ShowOptions {
    std::function<void(ShowResult)> result_callback;
};

class Rewarded final : public WorldService {
  public:
    explicit Rewarded(World& world);

    bool is_supported() const { return supported; }
    void initialise(const std::string& game_id);
    bool initialised() const { return initialised_; }
    const std::string& game_id() const { return game_id_; }
    // Readiness of the default placement.
    bool is_ready() const { return ready; }
    // `placement` empty: the default placement.
    void show(const std::optional<std::string>& placement, ShowOptions options);
    void show() { show(std::nullopt, {}); }

    bool supported = true;
    bool ready = true;
    ShowResult result = ShowResult::Finished;

  private:
    World& world_;
    bool initialised_ = false;
    std::string game_id_;
};

}  // namespace lf::ads
