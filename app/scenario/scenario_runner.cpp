/*
 * Plays parsed scenarios step by step and turns each outcome into report lines and an exit status.
 * run_scenarios reads each file and passes its text to run_scenario, which builds a world and
 * hands it to play_scenario; every step then goes through run_step. There, window steps go to the
 * ScenarioDriver's callback and the rest to a function looked up by the step's word. Exceptions
 * derived from std::exception become cannot_run results at that point, so play_scenario only has
 * to look at outcomes.
 */
#include "app/scenario/scenario_runner.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/scenario/scenario_driver.h"
#include "app/scenario/scenario_network.h"
#include "app/scenario/scenario_steps.h"
#include "engine/core/world.h"
#include "engine/scene/codec.h"
#include "engine/store/prefs.h"

namespace lf {

namespace {

using namespace scenario_steps;

// Built once, on first use, and shared by every world. The table is a map filled with insert, so
// if two groups add the same word the first one stays.
const StepTable& step_table() {
    static const StepTable table = [] {
        StepTable t;
        add_action_steps(t);
        add_expect_steps(t);
        add_service_steps(t);
        return t;
    }();
    return table;
}

// The callback is optional: without one, a window step cannot run and ends the file. A callback's
// failure ends the file only when it is marked fatal; otherwise it counts like a failed expect.
Result window_step(World& world, const Step& step) {
    const ScenarioDriver& driver = world.service<ScenarioDriver>();
    if (!driver.window_step)
        return {Outcome::cannot_run, "a window to run it in (lastfuse play --script)",
                quote(step.source)};
    WindowStepResult r = driver.window_step(step);
    if (r.passed) return pass();
    return {r.fatal ? Outcome::cannot_run : Outcome::failed, std::move(r.expected),
            std::move(r.got)};
}

Result run_step(World& world, const Step& step) {
    if (is_window_step(step.word)) {
        try {
            return window_step(world, step);
        } catch (const std::exception& error) {
            return {Outcome::cannot_run, "the step to run",
                    std::string("an error: ") + error.what()};
        }
    }
    const auto it = step_table().find(step.word);
    if (it == step_table().end()) return {Outcome::cannot_run, "a step", quote(step.source)};
    try {
        // CannotRun does not derive from std::exception, so it needs its own handler, which also
        // keeps the lookup's expected and got wording intact.
        return it->second(world, step);
    } catch (const CannotRun& refusal) {
        return {Outcome::cannot_run, refusal.expected, refusal.got};
    } catch (const std::exception& error) {
        // Game code that throws leaves its state half changed; nothing after it is meaningful.
        return {Outcome::cannot_run, "the step to run", std::string("an error: ") + error.what()};
    }
}

void report(std::ostream& out, const std::string& file, int line, const std::string& expected,
            const std::string& got) {
    out << file << ":" << line << ": expected " << expected << ", got " << got << "\n";
}

std::optional<std::string> read_file(const std::string& file, std::ostream& out) {
    std::error_code error;
    // The error_code overload reports a missing or unreachable path through the status instead of
    // throwing, so one bad file does not stop the others.
    const auto status = std::filesystem::status(file, error);
    // The tests run from the most specific cause down, and the stream is only asked when none
    // applies, because opening a folder as a stream can succeed on some systems.
    const char* problem = !std::filesystem::exists(status)        ? "no such file"
                          : std::filesystem::is_directory(status) ? "a folder"
                          : !std::filesystem::is_regular_file(status)
                              ? "something that is not a file"
                              : nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!problem && !in) problem = "a file that cannot be opened";
    if (problem) {
        out << file << ": expected a readable file, got " << problem << "\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Matches the whole step word, including two-part ones: "pref set" is listed, while "pref" alone
// is not. A new step that changes the world directly has to be added here, or play_scenario will
// not pass it to step_played.
bool is_recorded_step(std::string_view word) {
    static constexpr std::array words{
        "seed",      "clock", "call", "click", "activate",     "deactivate",    "pref set",  "set",
        "timescale", "move",  "look", "load",  "ads rewarded", "ads supported", "ads config"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The line must parse to exactly one step, and that step must be a recorded one. It goes straight
// to run_step, so step_played is not called for it and a replay does not record itself again.
std::string play_recorded_step(World& world, std::string_view line) {
    const Scenario parsed = parse_scenario(line);
    if (!parsed.errors.empty())
        return "expected " + parsed.errors.front().expected + ", got " + parsed.errors.front().got;
    if (parsed.steps.size() != 1 || !is_recorded_step(parsed.steps.front().word))
        return "expected a step that acts on the world";
    const Result result = run_step(world, parsed.steps.front());
    if (result.outcome == Outcome::passed) return {};
    return "expected " + result.expected + ", got " + result.got;
}

bool play_scenario(World& world, const std::string& file, const Scenario& scenario,
                   std::ostream& out) {
    for (const auto& error : scenario.errors)
        report(out, file, error.line, error.expected, error.got);
    if (!scenario.errors.empty()) return false;
    if (scenario.steps.empty()) {
        report(out, file, 1, "a step", "an empty file");
        return false;
    }
    // Set before the first step, because `net serve` resolves its file names against this folder
    // when it runs.
    world.service<ScenarioNetwork>().folder = std::filesystem::path(file).parent_path();
    const ScenarioDriver& driver = world.service<ScenarioDriver>();
    bool passed = true;
    for (const auto& step : scenario.steps) {
        const Result result = run_step(world, step);
        if (result.outcome == Outcome::passed) {
            // Told only after the step has passed, so a step that failed or could not run is not
            // passed on.
            if (driver.step_played && is_recorded_step(step.word)) driver.step_played(step);
            continue;
        }
        passed = false;
        report(out, file, step.line, result.expected, result.got);
        // A plain failure carries on to the next step, but `passed` stays false for the file.
        if (result.outcome == Outcome::cannot_run) break;
    }
    return passed;
}

bool run_scenario(const std::string& file, std::string_view text, const SessionOptions& options,
                  std::ostream& out) {
    SessionOptions fresh = options;
    // Set on a copy, so the caller's options keep their own save and each file starts without the
    // previous one's data.
    fresh.save = ":memory:";
    std::unique_ptr<World> world;
    try {
        world = make_world(fresh);
    } catch (const SettingsError& e) {
        out << file << ": expected settings that load, got:\n" << e.what() << "\n";
        return false;
    }
    return play_scenario(*world, file, parse_scenario(text), out);
}

int run_scenarios(const std::vector<std::string>& files, const SessionOptions& options,
                  std::ostream& out) {
    int passed = 0;
    int failed = 0;
    for (const auto& file : files) {
        const auto text = read_file(file, out);
        // The conditional picks which counter to increment. An unreadable file gives no text, so
        // it counts as failed without being played. With three files, one of them missing and the
        // others passing, this ends at 2 passed, 1 failed and status 1.
        ++(text && run_scenario(file, *text, options, out) ? passed : failed);
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace lf
