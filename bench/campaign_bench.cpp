// Campaign benchmark: one whole campaign (seed 1) played headless by the bot from an empty save
// through the menu, every mission and level, at full speed (frames of 1/60 s). One campaign is
// the measure: its wall-clock seconds, and its game seconds beside them. Ends with the
// "campaign_wall_s: X" line.
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/autoplay/campaign.h"

int main() {
    lf::CampaignOptions options;
    options.session.seed = 1;
    options.transcript = false;
    // As `autoplay --campaign` plays: each scene's navigation mesh built once and kept.
    options.meshes = std::make_shared<lf::NavMeshCache>();
    const auto started = std::chrono::steady_clock::now();
    const lf::CampaignRun run = lf::play_campaign(options);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("campaign: %zu levels won, %s, %.0f game seconds, %llu frames\n",
                run.levels.size() - (run.finished ? 0 : 1),
                run.finished ? "finished" : ("stopped: " + run.stopped).c_str(), run.game_seconds,
                static_cast<unsigned long long>(run.frames));
    std::printf(
        "# campaign_wall_s: wall seconds of one whole campaign, headless, seed 1; goal 120 or "
        "less\n");
    std::printf("campaign_wall_s: %.1f\n", wall);
    return 0;
}
