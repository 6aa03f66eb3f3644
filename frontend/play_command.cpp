/*
 * Declares the play options and runs the window in one of four ways: a replay, a screenshot run, a
 * script or live play. run_play checks the size, then picks the way; a replay branches off first
 * because it builds its world from the recording's header, while the others share one window and
 * open the requested scene in it. Screenshot runs step fixed frames, replays use the recorded
 * frame lengths and live play follows the steady clock. The result is the exit code: 0 for
 * success, 1 for a failure and 2 for a malformed size.
 */
#include "frontend/play_command.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/replay/replay_session.h"
#include "engine/ui/ui.h"
#include "frontend/game_window.h"
#include "frontend/window_script.h"

namespace lf {

namespace {

constexpr double frame_seconds = 1.0 / 60.0;
// In game time: 0.5 s is 30 frames of a screenshot run.
constexpr double click_interval = 0.5;
constexpr double longest_frame = 0.1;  // a stall is not played as a jump

// Five digits at most keep std::stoi from overflowing. The pattern admits 10 to 63, so the minimum
// is checked apart: "63x100" matches and is still refused. `window` is written even then, so the
// caller must stop on false.
bool parse_size(const std::string& text, WindowOptions& window) {
    static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return false;
    window.width = std::stoi(m[1]);
    window.height = std::stoi(m[2]);
    return window.width >= 64 && window.height >= 64;
}

int write_screenshot(GameWindow& game, const std::string& file, std::ostream& out,
                     std::ostream& err) {
    std::string error;
    if (!game.save_png(file, &error)) {
        err << error << "\n";
        return 1;
    }
    out << "wrote " << file << "\n";
    return 0;
}

int screenshot(GameWindow& game, const PlayRequest& request, std::ostream& out, std::ostream& err) {
    // Rounded, not truncated: a quotient just under a whole number would otherwise lose a frame.
    // The default of 1 s gives 60 frames.
    const auto frames = static_cast<int>(std::lround(request.after / frame_seconds));
    const int frames_per_click = static_cast<int>(std::lround(click_interval / frame_seconds));
    std::size_t next_click = 0;
    for (int f = 1; f <= frames; ++f) {
        // A closed window ends the stepping early, but the picture is still written.
        if (!game.frame(frame_seconds)) break;
        // f starts at 1, so the first press comes after frame 30 and the next after frame 60.
        // Names whose turn would come after the last frame are not pressed.
        if (next_click < request.clicks.size() && f % frames_per_click == 0) {
            const std::string& name = request.clicks[next_click++];
            const CanvasElement* e = game.layout().find(name);
            // A missing element, one without a button and a button that refuses the click all fail
            // the run, so no picture is taken of the wrong screen.
            if (!e || !e->button || !e->button->click()) {
                err << "no button \"" << name << "\" to press at " << f * frame_seconds << " s\n";
                return 1;
            }
        }
    }
    return write_screenshot(game, request.screenshot, out, err);
}

int script(GameWindow& game, const std::string& file, std::ostream& out, std::ostream& err) {
    // Binary, so the script's text arrives without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << file << ": expected a readable file, got one that cannot be opened\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const bool passed = play_window_script(game, file, text.str(), out);
    out << (passed ? "passed" : "failed") << ": " << file << "\n";
    return passed ? 0 : 1;
}

// The recording's frames played in the window as they were recorded, the player's hands off.
int replay(SessionOptions session, const PlayRequest& request, std::ostream& out,
           std::ostream& err) {
    // A replay plays what happened; it asks nothing of the network.
    session.system_network = false;
    Replay recorded;
    try {
        recorded = read_replay(request.replay);
    } catch (const ReplayError& e) {
        err << e.what() << "\n";
        return 1;
    }
    std::vector<std::string> warnings;
    // Warnings from building the world land in the same list as those from the frames; `shown`
    // below marks how many are printed, so each appears once.
    GameWindow game(make_replay_world(recorded.header, session, warnings), session, request.window);
    // Live input would mix with the recorded input and lead the game away from what was recorded.
    game.set_player_input(false);
    std::vector<std::string> errors;
    if (!open_replay_scene(game.world(), recorded.header, errors)) {
        for (const auto& e : errors) err << request.replay << ": " << e << "\n";
        return 1;
    }
    // A given --at wins over --until; a negative value means no stop.
    const double stop = request.at >= 0.0 ? request.at : request.until;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    double played = 0.0;
    std::size_t shown = 0;
    std::size_t frames = 0;
    for (const ReplayFrame& frame : recorded.frames) {
        // Tested before a frame is fed, so playback ends at the first frame boundary at or past
        // the stop time.
        if (stop >= 0.0 && game.world().time() >= stop) break;
        feed_frame(game.world(), frame, warnings);
        // Closing the window is a normal end, and no screenshot is written then.
        if (!game.frame(frame.seconds)) return 0;
        ++frames;
        played += frame.seconds;
        for (; shown < warnings.size(); ++shown)
            err << request.replay << ": " << warnings[shown] << "\n";
        // Each frame is due at a time counted from the start, so sleep errors don't add up and a
        // late frame is caught up. At speed 2, the frame ending at 3 s of play is due 1.5 s after
        // the start; speed 0 never waits.
        if (request.speed > 0.0)
            std::this_thread::sleep_until(started +
                                          std::chrono::duration<double>(played / request.speed));
    }
    // What was recorded after the last frame belongs to a full run; a replay stopped early must
    // not get it.
    if (frames == recorded.frames.size()) feed_frame(game.world(), recorded.after, warnings);
    for (; shown < warnings.size(); ++shown)
        err << request.replay << ": " << warnings[shown] << "\n";
    if (request.screenshot.empty()) return 0;
    return write_screenshot(game, request.screenshot, out, err);
}

}  // namespace

// The options write straight into `request`, so it must outlive the parsing.
void add_play_options(CLI::App& play, PlayRequest& request) {
    play.add_flag("--fullscreen", request.window.fullscreen, "start in full screen");
    play.add_option("--size", request.size, "window size WxH (default 1280x720)");
    play.add_option("--scene", request.scene, "the scene to open (default Main_MenuS)");
    play.add_option("--screenshot", request.screenshot, "write the window to this PNG and end");
    play.add_option("--after", request.after, "seconds of game time before the screenshot")
        ->check(CLI::Range(0.0, 600.0));
    play.add_option("--click", request.clicks,
                    "buttons to press by name before the screenshot, one each half second");
    // excludes() looks the other option up by name, so that one has to be added before it, here
    // and for --replay.
    play.add_option("--script", request.script,
                    "play this window script (mouse, key, wait, screenshot and scenario steps)")
        ->excludes("--screenshot");
    play.add_option("--record", request.record, "keep the session as a replay in this file");
    play.add_option("--replay", request.replay, "play this replay in the window")
        ->excludes("--script")
        ->excludes("--record");
    play.add_option("--speed", request.speed, "a replay's speed, times real time (0: no waiting)")
        ->check(CLI::Range(0.0, 1000.0));
    play.add_option("--until", request.until, "stop a replay at this game time, in seconds")
        ->check(CLI::Range(0.0, 1e7));
    play.add_option("--at", request.at, "with --replay, the game time of the --screenshot")
        ->check(CLI::Range(0.0, 1e7));
}

int run_play(const SessionOptions& session, PlayRequest request, std::ostream& out,
             std::ostream& err) {
    if (!request.size.empty() && !parse_size(request.size, request.window)) {
        err << "--size: expected WxH with both at least 64, got \"" << request.size << "\"\n";
        return 2;
    }
    try {
        if (!request.replay.empty()) return replay(session, request, out, err);
        GameWindow game(session, request.window);
        // Only live play gets the real URL opener and app control; a screenshot or script run goes
        // without them.
        if (request.screenshot.empty() && request.script.empty()) {
            game.set_url_opener(std::make_unique<SystemUrlOpener>());
            game.world().platform().app = std::make_unique<AppControl>();
        }
        // The recorder is in place before the scene opens and the first frame runs.
        if (!request.record.empty()) {
            game.record(
                std::make_unique<Recorder>(game.world(), session, request.record, request.scene));
        }
        std::vector<std::string> errors;
        if (!game.open_scene(request.scene, &errors)) {
            err << "cannot open scene " << request.scene << "\n";
            for (const auto& e : errors) err << "  " << e << "\n";
            return 1;
        }
        if (!request.screenshot.empty()) return screenshot(game, request, out, err);
        if (!request.script.empty()) return script(game, request.script, out, err);
        using Clock = std::chrono::steady_clock;
        // Taken after the scene has opened, so loading time does not count toward the first frame.
        auto last = Clock::now();
        for (;;) {
            const auto now = Clock::now();
            // After a stall of 0.25 s the game moves 0.1 s and the remaining 0.15 s is dropped,
            // since `last` moves to now in full.
            const double seconds =
                std::min(std::chrono::duration<double>(now - last).count(), longest_frame);
            last = now;
            if (!game.frame(seconds)) break;
        }
        return 0;
    } catch (const std::exception& e) {
        // Errors thrown while building or running any of the modes end here as a message and exit
        // code 1.
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace lf
