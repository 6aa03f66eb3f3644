// The campaign table: each level over all the runs that reached it (first-try win rate, the
// attempts it took, the first try's time, damage and kills, the coins before and after, what was
// bought before it), the balance goals checked mission by mission, as text, JSON or an SVG chart
// of the win rate and the coins across every level.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/autoplay/campaign.h"

namespace lf {

struct CampaignRow {
    int mission = 0;
    int level = 0;
    int runs = 0;  // runs that reached the level
    int first_wins = 0;
    int won = 0;  // within the cap
    int attempts = 0;
    int most_attempts = 0;
    int hurt = 0;  // first tries with damage taken
    double time = 0.0, damage = 0.0, kills = 0.0, coins_before = 0.0, coins_after = 0.0;
    std::map<std::string, int> bought;

    double first_rate() const { return runs ? double(first_wins) / runs : 0.0; }
    double hurt_rate() const { return runs ? double(hurt) / runs : 0.0; }
    double mean(double total) const { return runs ? total / runs : 0.0; }
};

struct CampaignTable {
    int runs = 0;
    int finished = 0;
    std::vector<std::string> stopped;  // per run that did not finish: why
    std::vector<CampaignRow> rows;     // in play order
};

CampaignTable tabulate(const std::vector<CampaignRun>& runs);

// The goals, one line per mission and one for the whole: "met" or the gap.
std::vector<std::string> balance_goals(const CampaignTable& table);

std::string campaign_text(const CampaignTable& table);
nlohmann::json campaign_json(const CampaignTable& table);
std::string campaign_svg(const CampaignTable& table);

}  // namespace lf
