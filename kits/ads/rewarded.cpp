/*
 * Plays the part of a rewarded-video SDK without showing a real ad. The constructor takes the
 * simulated behaviour from the settings, and each show turns the current supported, ready and
 * result values into a recorded request, a card and a result. The world's StandIn does the
 * recording and runs the callback, so a result is never handed over from inside show.
 */
#include "kits/ads/rewarded.h"

#include "kits/ads/stand_in.h"

namespace lf::ads {

const char* result_name(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Failed";
}

// Matching is exact, case included: "finished" gives nullopt.
std::optional<ShowResult> result_named(std::string_view name) {
    for (auto r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}) {
        if (name == result_name(r)) return r;
    }
    return std::nullopt;
}

Rewarded::Rewarded(World& world) : world_(world) {
    supported = setting_flag(world, "ads.rewarded.supported", true);
    ready = setting_flag(world, "ads.rewarded.ready", true);
    const std::string name = setting_text(world, "ads.rewarded.result", "Finished");
    // An unknown name leaves `result` at its initial Finished.
    if (auto named = result_named(name)) {
        result = *named;
    } else {
        world.log().error(
            "setting \"ads.rewarded.result\": expected \"Failed\", \"Skipped\" or "
            "\"Finished\", got \"" +
            name + "\"");
    }
}

void Rewarded::initialise(const std::string& game_id) {
    world_.service<StandIn>().record("rewarded_init " + game_id);
    game_id_ = game_id;
    initialised_ = true;
}

void Rewarded::show(const std::optional<std::string>& placement, ShowOptions options) {
    StandIn& stand_in = world_.service<StandIn>();
    const std::string name = placement ? *placement : "default";
    stand_in.record("rewarded_show " + name + (options.result_callback ? " callback" : ""));
    const bool plays = supported && ready;
    if (plays) stand_in.open_card("Rewarded video " + name);
    if (!options.result_callback) return;
    // Fixed now, so changing `result` before the frame ends does not alter this show's outcome.
    const ShowResult outcome = plays ? result : ShowResult::Failed;
    stand_in.deliver(
        [callback = std::move(options.result_callback), outcome] { callback(outcome); });
}

}  // namespace lf::ads
