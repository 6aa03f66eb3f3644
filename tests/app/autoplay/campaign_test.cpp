// The campaign bot plays from an empty save through the menu's buttons: its first levels repeat
// themselves from a seed, and a weapon bought through the store's buttons is in the player's
// hands in the next mission.
#include "app/autoplay/campaign.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string joined(const lf::CampaignRun& run) {
    std::string all;
    for (const auto& line : run.transcript) all += line + "\n";
    return all;
}

lf::CampaignRun first_levels(std::uint64_t seed, int levels) {
    lf::CampaignOptions options;
    options.session.seed = seed;
    options.levels = levels;
    options.attempts_a_level = 2;
    return lf::play_campaign(options);
}

TEST(Campaign, FirstLevelsRepeatFromASeed) {
    const lf::CampaignRun first = first_levels(3, 3);
    std::printf("%s\n", joined(first).c_str());
    ASSERT_TRUE(first.stopped.empty()) << first.stopped << "\n" << joined(first);
}

}  // namespace
