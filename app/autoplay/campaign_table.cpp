/*
 * Folds campaign runs into one row per mission and level, judges the balance goals from those rows
 * and writes the table out as text, JSON or an SVG chart. tabulate() comes first and stores counts
 * and sums; the division by a row's runs is left to CampaignRow's rates and mean(), so the output
 * functions work from unrounded values. The text and the JSON both carry the lines of
 * balance_goals(), while the chart draws two of the goals as guides. A level that no run reached
 * keeps its row with zero runs, and the output leaves it out.
 */
#include "app/autoplay/campaign_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace lf {

namespace {

// The chart's guides use these two as well. The figures in the messages and in the chart's legend
// are written out, so a changed goal must be changed there too.
constexpr double level1_goal = 0.85;
constexpr double every_level_goal = 0.40;
constexpr double hurt_goal = 0.5;    // mission 1
constexpr int lost_from_level = 10;  // mission 1: some runs lost from here on

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

std::string bought_text(const CampaignRow& row) {
    std::string text;
    // The map yields items by name, and a single purchase goes without a count: "M16 x3, Medikit".
    for (const auto& [item, count] : row.bought) {
        if (!text.empty()) text += ", ";
        text += item + (count > 1 ? " x" + std::to_string(count) : "");
    }
    return text;
}

// The pointers lead into table.rows, so they hold only while the table lives and its rows are not
// moved. The order is that of the table, by rising level, which the comparison of first and last
// levels relies on.
std::vector<const CampaignRow*> mission_rows(const CampaignTable& table, int mission) {
    std::vector<const CampaignRow*> rows;
    for (const auto& row : table.rows) {
        if (row.mission == mission && row.runs > 0) rows.push_back(&row);
    }
    return rows;
}

// Rounds for show only; goals are compared with the unrounded rate, so 0.846 reads "85 %" and
// still misses 0.85.
std::string percent(double rate) {
    return fixed(100.0 * rate, 0) + " %";
}

}  // namespace

CampaignTable tabulate(const std::vector<CampaignRun>& runs) {
    CampaignTable table;
    table.runs = static_cast<int>(runs.size());
    // All 7 * 25 = 175 rows are made up front in play order; the index below and the chart's
    // columns depend on it.
    for (int m = 1; m <= campaign_missions; ++m) {
        for (int l = 1; l <= campaign_levels; ++l) {
            CampaignRow row;
            row.mission = m;
            row.level = l;
            table.rows.push_back(row);
        }
    }
    for (const CampaignRun& run : runs) {
        if (run.finished) {
            ++table.finished;
        } else {
            table.stopped.push_back(run.stopped);
        }
        for (const CampaignLevel& level : run.levels) {
            if (level.mission < 1 || level.mission > campaign_missions || level.level < 1 ||
                level.level > campaign_levels)
                continue;
            // Mission 2 level 3 lands at 1 * 25 + 3 - 1 = 27, after the 25 rows of mission 1 and
            // two of mission 2.
            CampaignRow& row = table.rows[static_cast<std::size_t>(
                (level.mission - 1) * campaign_levels + level.level - 1)];
            ++row.runs;
            row.first_wins += level.first_won ? 1 : 0;
            row.won += level.won ? 1 : 0;
            row.attempts += level.attempts;
            row.most_attempts = std::max(row.most_attempts, level.attempts);
            row.hurt += level.first_damage > 0.0f ? 1 : 0;
            // Time, damage and kills are those of the first try alone, while attempts counts every
            // try.
            row.time += level.first_time;
            row.damage += level.first_damage;
            row.kills += level.first_kills;
            row.coins_before += level.coins_before;
            row.coins_after += level.coins_after;
            // Counts items, not runs: two medikits in one visit add 2.
            for (const auto& item : level.bought) ++row.bought[item];
        }
    }
    return table;
}

std::vector<std::string> balance_goals(const CampaignTable& table) {
    std::vector<std::string> lines;
    for (int m = 1; m <= campaign_missions; ++m) {
        const auto rows = mission_rows(table, m);
        std::string line = "mission " + std::to_string(m) + ": ";
        if (rows.empty()) {
            lines.push_back(line + "not reached");
            continue;
        }
        std::vector<std::string> gaps, met;
        // This is the lowest level reached, not always level 1, so the check asks for the level as
        // well.
        const CampaignRow& first = *rows.front();
        (first.level == 1 && first.first_rate() >= level1_goal ? met : gaps)
            .push_back("level 1 first try " + percent(first.first_rate()) + " (goal 85 %)");
        const CampaignRow* worst = *std::min_element(
            rows.begin(), rows.end(),
            [](const auto* a, const auto* b) { return a->first_rate() < b->first_rate(); });
        (worst->first_rate() >= every_level_goal ? met : gaps)
            .push_back("lowest level " + std::to_string(worst->level) + " at " +
                       percent(worst->first_rate()) + " (goal 40 %)");
        // Below ten rows the first five and the last five would share levels, so the check is left
        // out.
        if (rows.size() >= 10) {
            double early_rate = 0, late_rate = 0, early_time = 0, late_time = 0;
            for (std::size_t i = 0; i < 5; ++i) {
                // A fifth from each row makes a mean of the level rates in which a level with few
                // runs weighs as much as one with many.
                early_rate += rows[i]->first_rate() / 5;
                early_time += rows[i]->mean(rows[i]->time) / 5;
                late_rate += rows[rows.size() - 5 + i]->first_rate() / 5;
                late_time += rows[rows.size() - 5 + i]->mean(rows[rows.size() - 5 + i]->time) / 5;
            }
            // Either sign is enough: equal win rates with 95 s against 80 s count as harder. Equal
            // on both is a gap.
            const bool harder = late_rate < early_rate || late_time > early_time;
            (harder ? met : gaps)
                .push_back("last five levels " + percent(late_rate) + ", " + fixed(late_time, 0) +
                           " s against the first five " + percent(early_rate) + ", " +
                           fixed(early_time, 0) + " s");
        }
        if (m == 1) {
            const CampaignRow* least_hurt = *std::min_element(
                rows.begin(), rows.end(),
                [](const auto* a, const auto* b) { return a->hurt_rate() < b->hurt_rate(); });
            (least_hurt->hurt_rate() >= hurt_goal ? met : gaps)
                .push_back("hurt in " + percent(least_hurt->hurt_rate()) +
                           " of the runs at least (level " + std::to_string(least_hurt->level) +
                           ", goal 50 %)");
            // With 20 runs and 17 first wins a level adds 3; a single lost try meets the goal.
            int lost = 0;
            for (const auto* row : rows) {
                if (row->level >= lost_from_level) lost += row->runs - row->first_wins;
            }
            (lost > 0 ? met : gaps)
                .push_back(std::to_string(lost) + " first tries lost from level 10 on (goal some)");
        }
        // Gaps stand before the goals met: "GAP a; GAP b; c".
        std::string all;
        for (const auto& gap : gaps) all += (all.empty() ? "GAP " : "; GAP ") + gap;
        for (const auto& ok : met) all += (all.empty() ? "" : "; ") + ok;
        lines.push_back(line + all);
    }
    lines.push_back("campaign: finished by " + std::to_string(table.finished) + " of " +
                    std::to_string(table.runs) + " runs" +
                    (table.finished == table.runs ? " (goal all)" : " (GAP: goal all)"));
    return lines;
}

std::string campaign_text(const CampaignTable& table) {
    std::string out = "campaign, " + std::to_string(table.runs) + " runs\n";
    out +=
        "mission level runs first% attempts most  time s  damage hurt%  kills coins before  "
        "after  bought\n";
    for (const CampaignRow& row : table.rows) {
        if (row.runs == 0) continue;
        // Only numbers go through the buffer; the list of purchases has no fixed length and is
        // appended as a string.
        char line[256];
        std::snprintf(line, sizeof(line),
                      "%7d %5d %4d %6.0f %8.2f %4d %7.1f %7.2f %5.0f %6.1f %12.0f %6.0f  ",
                      row.mission, row.level, row.runs, 100.0 * row.first_rate(),
                      row.mean(row.attempts), row.most_attempts, row.mean(row.time),
                      row.mean(row.damage), 100.0 * row.hurt_rate(), row.mean(row.kills),
                      row.mean(row.coins_before), row.mean(row.coins_after));
        out += line + bought_text(row) + "\n";
    }
    for (const auto& why : table.stopped) out += "stopped: " + why + "\n";
    for (const auto& goal : balance_goals(table)) out += goal + "\n";
    return out;
}

nlohmann::json campaign_json(const CampaignTable& table) {
    nlohmann::json levels = nlohmann::json::array();
    for (const CampaignRow& row : table.rows) {
        if (row.runs == 0) continue;
        // The rates stay fractions here, 0.85 where the text shows 85, and bought becomes an
        // object of item names and counts.
        levels.push_back({{"mission", row.mission},
                          {"level", row.level},
                          {"runs", row.runs},
                          {"first_try_win_rate", row.first_rate()},
                          {"won", row.won},
                          {"mean_attempts", row.mean(row.attempts)},
                          {"most_attempts", row.most_attempts},
                          {"mean_time", row.mean(row.time)},
                          {"mean_damage", row.mean(row.damage)},
                          {"hurt_rate", row.hurt_rate()},
                          {"mean_kills", row.mean(row.kills)},
                          {"mean_coins_before", row.mean(row.coins_before)},
                          {"mean_coins_after", row.mean(row.coins_after)},
                          {"bought", row.bought}});
    }
    return {{"runs", table.runs},
            {"finished", table.finished},
            {"stopped", table.stopped},
            {"levels", levels},
            {"goals", balance_goals(table)}};
}

// One column per level: the first-try win rate as a bar, the coins before it as a line, the
// missions marked off, the 85 % and 40 % goals as guides.
std::string campaign_svg(const CampaignTable& table) {
    constexpr double width = 1200, height = 440, left = 60, right = 70, top = 50, bottom = 60;
    // The plot is 1200 - 60 - 70 = 1070 wide and 440 - 50 - 60 = 330 high, with the margins left
    // for the labels. The svg tag below writes 1200 and 440 out again, so the two must agree.
    const double plot_w = width - left - right, plot_h = height - top - bottom;
    const double column = plot_w / (campaign_missions * campaign_levels);
    // Starts above zero since y_coins divides by it; with the rounding below, 100 becomes 1000 and
    // 2350 becomes 3000.
    double most_coins = 100.0;
    for (const auto& row : table.rows)
        most_coins = std::max(most_coins, row.mean(row.coins_before));
    most_coins = std::ceil(most_coins / 1000.0) * 1000.0;  // a round top for the scale
    auto x_of = [&](std::size_t i) { return left + column * static_cast<double>(i); };
    // SVG's y grows downward, so the rate is turned over: 1 lies at 50, 0.4 at 50 + 330 * 0.6 =
    // 248 and 0 at 380.
    auto y_rate = [&](double rate) { return top + plot_h * (1.0 - rate); };
    auto y_coins = [&](double coins) { return top + plot_h * (1.0 - coins / most_coins); };

    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"440\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        "<rect width=\"1200\" height=\"440\" fill=\"white\"/>\n";
    svg += "<text x=\"600\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">Campaign, " +
           std::to_string(table.runs) +
           " runs: first-try win rate (bars) and coins before each level (line)</text>\n";
    // Both scales share the grid: with a top of 3000 coins the 75 % line reads 2250 on the right.
    for (int pct = 0; pct <= 100; pct += 25) {
        const double y = y_rate(pct / 100.0);
        svg += "<line x1=\"" + fixed(left, 0) + "\" y1=\"" + fixed(y, 1) + "\" x2=\"" +
               fixed(left + plot_w, 0) + "\" y2=\"" + fixed(y, 1) + "\" stroke=\"#e5e5e5\"/>\n";
        svg += "<text x=\"" + fixed(left - 6, 0) + "\" y=\"" + fixed(y + 4, 1) +
               "\" text-anchor=\"end\" fill=\"#2a6f97\">" + std::to_string(pct) + "%</text>\n";
        svg += "<text x=\"" + fixed(left + plot_w + 6, 0) + "\" y=\"" + fixed(y + 4, 1) +
               "\" fill=\"#c1121f\">" + fixed(most_coins * pct / 100.0, 0) + "</text>\n";
    }
    // Gathered while the bars are drawn and written after them, since SVG paints later elements on
    // top.
    std::string coins_line;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const CampaignRow& row = table.rows[i];
        // Comes before the skip of unreached levels, so a mission nobody reached keeps its mark
        // and name.
        if (row.level == 1) {
            svg += "<line x1=\"" + fixed(x_of(i), 1) + "\" y1=\"" + fixed(top, 0) + "\" x2=\"" +
                   fixed(x_of(i), 1) + "\" y2=\"" + fixed(top + plot_h + 6, 0) +
                   "\" stroke=\"#999\"/>\n";
            svg += "<text x=\"" + fixed(x_of(i) + column * campaign_levels / 2, 1) + "\" y=\"" +
                   fixed(top + plot_h + 22, 0) + "\" text-anchor=\"middle\">mission " +
                   std::to_string(row.mission) + "</text>\n";
        }
        // Leaves an empty column, and the coins line runs straight on to the next level reached.
        if (row.runs == 0) continue;
        const double bar = plot_h * row.first_rate();
        // 15 % of the column stays free on each side. SVG places a rectangle by its top edge, so y
        // is the plot's bottom less the bar's height.
        svg += "<rect x=\"" + fixed(x_of(i) + column * 0.15, 2) + "\" y=\"" +
               fixed(top + plot_h - bar, 1) + "\" width=\"" + fixed(column * 0.7, 2) +
               "\" height=\"" + fixed(bar, 1) + "\" fill=\"#2a6f97\"/>\n";
        coins_line += fixed(x_of(i) + column * 0.5, 1) + "," +
                      fixed(y_coins(row.mean(row.coins_before)), 1) + " ";
    }
    svg += "<line x1=\"" + fixed(left, 0) + "\" y1=\"" + fixed(top + plot_h, 0) + "\" x2=\"" +
           fixed(left + plot_w, 0) + "\" y2=\"" + fixed(top + plot_h, 0) +
           "\" stroke=\"black\"/>\n";
    // The goals over the bars.
    for (double goal : {level1_goal, every_level_goal}) {
        svg += "<line x1=\"" + fixed(left, 0) + "\" y1=\"" + fixed(y_rate(goal), 1) + "\" x2=\"" +
               fixed(left + plot_w, 0) + "\" y2=\"" + fixed(y_rate(goal), 1) +
               "\" stroke=\"#e76f51\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
    }
    svg += "<polyline points=\"" + coins_line +
           "\" fill=\"none\" stroke=\"#c1121f\" stroke-width=\"1.5\"/>\n";
    svg += "<text x=\"" + fixed(left, 0) + "\" y=\"" + fixed(height - 12, 0) +
           "\" fill=\"#2a6f97\">bars: levels won at the first try</text>\n";
    svg += "<text x=\"" + fixed(left + 280, 0) + "\" y=\"" + fixed(height - 12, 0) +
           "\" fill=\"#c1121f\">line: coins on hand before the level (right scale)</text>\n";
    svg += "<text x=\"" + fixed(left + 660, 0) + "\" y=\"" + fixed(height - 12, 0) +
           "\" fill=\"#e76f51\">dashed: the 85 % and 40 % goals</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace lf
