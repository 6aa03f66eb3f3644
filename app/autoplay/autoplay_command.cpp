/*
 * Plays missions or whole campaigns with the bot and reports how they went. The options are bound
 * to an AutoplayRequest, which run_autoplay then either hands to run_campaign or plays itself,
 * level by level and seed by seed. In the second case each run is added to its level's LevelTable,
 * and the finished tables feed the text, JSON and SVG writers. Results go to one stream while the
 * progress bar and complaints go to another, so JSON output stays parseable. Requests that cannot
 * be met are refused before the first mission is played.
 */
#include "app/autoplay/autoplay_command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/autoplay/campaign.h"
#include "app/autoplay/campaign_table.h"
#include "app/autoplay/mission_run.h"
#include "engine/navigation/navigation.h"

namespace lf {

namespace {

// Returned for a request refused before any play; 1 is left for runs or charts that fail.
constexpr int exit_usage = 2;

// The endings the JSON report lists. print_table names the same four by hand, so a new kind must
// be added in both places, or it counts as a run without showing in a column.
const std::vector<std::string> ending_kinds = {"defused", "killed", "bomb", "timeout"};

// Running sums for one level. Only totals are stored, so a run is added in constant space and the
// means are worked out when a report asks for them.
struct LevelTable {
    int level = 0;
    int runs = 0;
    int wins = 0;
    double total_time = 0.0;
    double worst_time = 0.0;
    double total_damage = 0.0;
    int total_kills = 0;
    std::map<std::string, int> endings;

    // The cast comes before the division: 3 wins in 4 runs give 0.75, where integers would give 0.
    // With no runs the answer is 0 rather than NaN, as in the means below.
    double win_rate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
    double mean_time() const { return runs ? total_time / runs : 0.0; }
    double mean_damage() const { return runs ? total_damage / runs : 0.0; }
    double mean_kills() const { return runs ? static_cast<double>(total_kills) / runs : 0.0; }
};

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

// The carriage return redraws the bar over itself, and the newline comes only with the last run,
// so nothing else should write to this stream in between.
void draw_progress(std::ostream& progress, int done, int total) {
    constexpr int width = 30;
    // Rounded down, so 7 of 20 fills 10 of 30 cells and the bar is full only when all runs are
    // done. A total of zero counts as full.
    const int filled = total ? done * width / total : width;
    progress << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), ' ') << "] " << done << "/"
             << total << (done == total ? "\n" : "") << std::flush;
}

nlohmann::json table_json(const std::vector<LevelTable>& tables, int mission) {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelTable& t : tables) {
        nlohmann::json endings = nlohmann::json::object();
        // Kinds that never occurred are written as 0, so a reader finds the same keys for each
        // level. The map is const here, hence count and at instead of operator[].
        for (const auto& kind : ending_kinds)
            endings[kind] = t.endings.count(kind) ? t.endings.at(kind) : 0;
        levels.push_back({{"level", t.level},
                          {"runs", t.runs},
                          {"win_rate", t.win_rate()},
                          {"mean_time", t.mean_time()},
                          {"worst_time", t.worst_time},
                          {"mean_damage", t.mean_damage()},
                          {"mean_kills", t.mean_kills()},
                          {"endings", endings}});
    }
    return {{"mission", mission}, {"levels", levels}};
}

void print_table(std::ostream& out, const std::vector<LevelTable>& tables, int mission) {
    out << "mission " << mission << "\n";
    out << "level  runs  win %  mean s  worst s  damage  kills  defused killed bomb timeout\n";
    for (const LevelTable& t : tables) {
        char line[160];
        // The widths add up to 80 characters with the newline. They are minimums, so a larger
        // number shifts the columns after it. The win rate, a fraction in the JSON, is shown as a
        // percentage here.
        std::snprintf(line, sizeof(line),
                      "%5d %5d %6.1f %7.1f %8.1f %7.2f %6.1f  %7d %6d %4d %7d\n", t.level, t.runs,
                      100.0 * t.win_rate(), t.mean_time(), t.worst_time, t.mean_damage(),
                      t.mean_kills(), t.endings.count("defused") ? t.endings.at("defused") : 0,
                      t.endings.count("killed") ? t.endings.at("killed") : 0,
                      t.endings.count("bomb") ? t.endings.at("bomb") : 0,
                      t.endings.count("timeout") ? t.endings.at("timeout") : 0);
        out << line;
    }
}

// Win rate as bars and mean time as a line, one column per level.
std::string table_svg(const std::vector<LevelTable>& tables, int mission) {
    // Leaves a plot of 520 by 270, with the percent labels in the left margin and the seconds in
    // the right one. The full size is repeated as literals in the svg and rect tags below and must
    // change with it.
    constexpr double width = 640, height = 360, left = 60, right = 60, top = 40, bottom = 50;
    const double plot_w = width - left - right, plot_h = height - top - bottom;
    // Starting at one second keeps the divisions by longest valid when there are no tables or all
    // mean times are zero.
    double longest = 1.0;
    for (const auto& t : tables) longest = std::max(longest, t.mean_time());
    const double column = plot_w / std::max<std::size_t>(tables.size(), 1);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"360\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"640\" height=\"360\" fill=\"white\"/>\n";
    svg += "<text x=\"320\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">Mission " +
           std::to_string(mission) + ": win rate (bars) and mean time (line) by level</text>\n";
    svg += "<line x1=\"" + fixed(left, 0) + "\" y1=\"" + fixed(top + plot_h, 0) + "\" x2=\"" +
           fixed(left + plot_w, 0) + "\" y2=\"" + fixed(top + plot_h, 0) +
           "\" stroke=\"black\"/>\n";
    for (int pct = 0; pct <= 100; pct += 25) {
        // SVG's y grows downward, so the share is inverted: 100% sits at 40, 25% at 242.5 and 0%
        // at 310.
        const double y = top + plot_h * (1.0 - pct / 100.0);
        svg += "<text x=\"" + fixed(left - 6, 0) + "\" y=\"" + fixed(y + 4, 1) +
               "\" text-anchor=\"end\" fill=\"#2a6f97\">" + std::to_string(pct) + "%</text>\n";
        // The right axis shares those heights but is scaled to the longest mean time: with 80
        // seconds the labels read 0, 20, 40, 60 and 80.
        svg += "<text x=\"" + fixed(left + plot_w + 6, 0) + "\" y=\"" + fixed(y + 4, 1) +
               "\" fill=\"#c1121f\">" + fixed(longest * pct / 100.0, 0) + " s</text>\n";
    }
    std::string line_points;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const LevelTable& t = tables[i];
        const double x = left + column * static_cast<double>(i);
        const double bar = plot_h * t.win_rate();
        // The bar fills the middle 60% of its column. With two levels a column is 260 wide, so the
        // first bar starts at 112 and is 156 wide; a win rate of 0.5 makes it 135 high with its
        // top at 175.
        svg += "<rect x=\"" + fixed(x + column * 0.2, 1) + "\" y=\"" +
               fixed(top + plot_h - bar, 1) + "\" width=\"" + fixed(column * 0.6, 1) +
               "\" height=\"" + fixed(bar, 1) + "\" fill=\"#2a6f97\"/>\n";
        svg += "<text x=\"" + fixed(x + column * 0.5, 1) + "\" y=\"" + fixed(top + plot_h + 18, 1) +
               "\" text-anchor=\"middle\">level " + std::to_string(t.level) + "</text>\n";
        const double y = top + plot_h * (1.0 - t.mean_time() / longest);
        line_points += fixed(x + column * 0.5, 1) + "," + fixed(y, 1) + " ";
    }
    // Added after the bars, because SVG paints in document order and the line has to lie on top of
    // them.
    svg += "<polyline points=\"" + line_points +
           "\" fill=\"none\" stroke=\"#c1121f\" stroke-width=\"2\"/>\n</svg>\n";
    return svg;
}

// Replaces an existing file. A failed open leaves the stream in a failed state through the write,
// so the one check below catches it too.
int write_file(const std::string& path, const std::string& text, std::ostream& progress) {
    std::ofstream file(path);
    file << text;
    if (!file) {
        progress << path << ": could not write the chart\n";
        return 1;
    }
    return 0;
}

int run_campaign(const AutoplayRequest& request, const SessionOptions& session, std::ostream& out,
                 std::ostream& progress) {
    if (!request.save.empty()) {
        progress << "--campaign starts from an empty save: leave out --save\n";
        return 2;
    }
    std::vector<CampaignRun> runs;
    // Shared by all the campaigns through these pointers, so later runs can reuse what earlier
    // ones loaded.
    const auto meshes = std::make_shared<NavMeshCache>();
    const auto files = std::make_shared<AssetLibrary::Files>();
    for (int r = 0; r < request.runs; ++r) {
        CampaignOptions options;
        options.session = session;
        options.session.seed = request.seed + static_cast<std::uint64_t>(r);
        options.meshes = meshes;
        options.files = files;
        options.levels = request.first;
        // A transcript is requested only for a single run, the one case in which it is printed
        // below.
        options.transcript = request.runs == 1;
        runs.push_back(play_campaign(options));
        if (request.runs > 1) draw_progress(progress, r + 1, request.runs);
    }
    const CampaignTable table = tabulate(runs);
    if (request.json) {
        nlohmann::json json = campaign_json(table);
        if (request.runs == 1) json["transcript"] = runs.front().transcript;
        out << json.dump(2) << "\n";
    } else {
        if (request.runs == 1) {
            for (const auto& line : runs.front().transcript) out << line << "\n";
        }
        out << campaign_text(table);
    }
    // The chart comes last, so the table is already printed if writing it fails.
    if (!request.plot.empty() && write_file(request.plot, campaign_svg(table), progress) != 0)
        return 1;
    return 0;
}

}  // namespace

// CLI11 keeps references to the request's fields and fills them while parsing, so the request must
// outlive the command's parse. The seed and save fields get no option here and keep what the
// caller gives them.
void add_autoplay_options(CLI::App& command, AutoplayRequest& request) {
    auto* campaign = command.add_flag("--campaign", request.campaign,
                                      "play the whole game from an empty save through the menu");
    auto* mission = command.add_option("--mission", request.mission, "mission, 1 to 7")
                        ->check(CLI::Range(1, 7));
    auto* level =
        command.add_option("--level", request.levels, "level (may be given several times)")
            ->check(CLI::Range(1, 1000));
    command.add_option("--first", request.first, "with --campaign: only its first N levels")
        ->check(CLI::Range(1, campaign_missions * campaign_levels))
        ->needs(campaign);
    // A campaign goes through the levels by itself, so naming a mission or level beside it is a
    // parse error, just as --first is without --campaign.
    campaign->excludes(mission)->excludes(level);
    // The lower bound matters: run_autoplay converts runs - 1 to an unsigned number, which would
    // wrap for 0.
    command.add_option("--runs", request.runs, "runs per level, seeds SEED, SEED+1, ...")
        ->check(CLI::Range(1, 100000));
    command.add_flag("--json", request.json, "print JSON");
    command.add_option("--plot", request.plot, "draw the table as an SVG chart into FILE");
    command.add_option("--speed", request.speed, "fast or real")
        ->check(CLI::IsMember({"fast", "real"}));
    command.add_option("--record", request.record, "record the run as a replay FILE (one run)");
    command.add_option("--audio-out", request.audio_out,
                       "write what the player heard in the first run as a WAV FILE");
}

int run_autoplay(const AutoplayRequest& request, SessionOptions session, std::ostream& out,
                 std::ostream& progress) {
    if (request.campaign) return run_campaign(request, session, out, progress);
    const std::vector<int> levels = request.levels.empty() ? std::vector<int>{1} : request.levels;
    // The level selection's count; settings that do not load are reported by the first run.
    Settings settings;
    if (load_settings(settings, session).empty() && settings.has("game.levels")) {
        const int count = settings.integer("game.levels");
        for (int level : levels) {
            if (level > count) {
                progress << "--level " << level << ": expected a level of the mission, 1 to "
                         << count << "\n";
                return exit_usage;
            }
        }
    }
    // Run r plays seed SEED + r: the last one must still be a seed.
    if (request.seed >
        std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(request.runs - 1)) {
        // The test subtracts from the maximum because adding to the seed could wrap round
        // unnoticed. With 3 runs the highest seed accepted is the maximum minus 2.
        progress << "--seed " << request.seed << ": expected at most "
                 << std::numeric_limits<std::uint64_t>::max() -
                        static_cast<std::uint64_t>(request.runs - 1)
                 << " for " << request.runs << " runs\n";
        return exit_usage;
    }
    // Several runs or levels make a batch, reported as a table at the end; a lone run is reported
    // in full as soon as it finishes.
    const bool batch = request.runs > 1 || levels.size() > 1;
    const int total = request.runs * static_cast<int>(levels.size());
    // Each run is handed the same record path, so only one run may use it.
    if (batch && !request.record.empty()) {
        progress << "--record keeps one run: give one level and no --runs\n";
        return 2;
    }
    std::vector<LevelTable> tables;
    std::vector<std::string> template_errors;
    int done = 0;
    // Every run opens the same scene: its navigation mesh is built and its files are read once
    // for them all.
    const auto meshes = std::make_shared<NavMeshCache>();
    const auto files = std::make_shared<AssetLibrary::Files>();
    for (int level : levels) {
        // A level given twice gets two rows, both played with the same seeds.
        LevelTable table;
        table.level = level;
        for (int r = 0; r < request.runs; ++r) {
            MissionRunOptions options;
            options.session = session;
            // Seeds start over for each level, so levels are compared on the same set: seed 5 with
            // 3 runs plays 5, 6 and 7 on each.
            options.session.seed = request.seed + static_cast<std::uint64_t>(r);
            if (!request.save.empty()) options.session.save = request.save;
            options.mission = request.mission;
            options.level = level;
            options.real_time = request.speed == "real";
            options.meshes = meshes;
            options.files = files;
            options.record = request.record;
            // True for the very first run only. The done counter moves only in a batch, but
            // outside one there is no second run.
            if (done == 0 && table.runs == 0 && tables.empty())
                options.audio_out = request.audio_out;
            const MissionRun run = play_mission(options);
            // Errors without a single frame mean the run never got going, so everything stops here
            // and no table is printed. A run that fails after some frames still counts.
            if (!run.errors.empty() && run.frames == 0) {
                for (const auto& e : run.errors) progress << e << "\n";
                return 1;
            }
            for (const auto& e : run.template_errors) {
                // Runs of the same scene tend to repeat their messages, so each is kept once, in
                // the order first met.
                if (std::find(template_errors.begin(), template_errors.end(), e) ==
                    template_errors.end())
                    template_errors.push_back(e);
            }
            if (!batch) {
                if (request.json) {
                    out << nlohmann::json{{"mission", request.mission},
                                          {"level", level},
                                          {"seed", options.session.seed},
                                          {"ending", run.tally.ending},
                                          {"time", run.tally.time},
                                          {"damage", run.tally.damage},
                                          {"kills", run.tally.kills},
                                          {"errors", run.template_errors},
                                          {"transcript", run.transcript}}
                               .dump(2)
                        << "\n";
                } else {
                    print_run(out, run, request.mission, level, options.session.seed);
                }
            }
            ++table.runs;
            table.wins += run.tally.ending == "defused" ? 1 : 0;
            table.total_time += run.tally.time;
            // The worst time is taken over all runs, lost ones included, as is the mean.
            table.worst_time = std::max(table.worst_time, run.tally.time);
            table.total_damage += run.tally.damage;
            table.total_kills += run.tally.kills;
            ++table.endings[run.tally.ending];
            if (batch) draw_progress(progress, ++done, total);
        }
        tables.push_back(table);
    }
    if (batch) {
        if (request.json) {
            nlohmann::json table = table_json(tables, request.mission);
            // Added here because template errors are gathered across all levels and belong to no
            // single row.
            table["errors"] = template_errors;
            out << table.dump(2) << "\n";
        } else {
            print_table(out, tables, request.mission);
            for (const auto& e : template_errors) out << e << "\n";
        }
    }
    if (!request.plot.empty() &&
        write_file(request.plot, table_svg(tables, request.mission), progress) != 0)
        return 1;
    // A mission short of what its templates make was not the mission as shipped.
    return template_errors.empty() ? 0 : 1;
}

}  // namespace lf
