/*
 * Drains the Input service into replay frames while recording, and pushes those frames back
 * through it when playing. A Recorder collects input at two moments, when a script step is played
 * and when the frame is written, and joins the parts in order before the writer gets them.
 * Playback runs in a fixed order: the header's start state is laid over a world, open_replay_scene
 * opens the scene, and feed_frame then runs ahead of each world step. Whatever differs from the
 * recording in build, assets, settings or widgets becomes a warning and playback goes on.
 */
#include "app/replay/replay_session.h"

#include <iterator>
#include <utility>

#include "app/scenario/scenario_runner.h"
#include "engine/config/settings.h"
#include "engine/core/game_object.h"
#include "engine/input/widgets.h"
#include "engine/store/prefs.h"
#include "game/core/Game_Controller.h"

namespace lf {

namespace {

template <class T>
T* widget_at(World& world, const std::string& path) {
    // The visible one first: a path that names two siblings means the one a player could reach.
    for (const bool inactive : {false, true}) {
        // An object that lacks a T does not end the search, so the second pass still runs. Null
        // means neither pass met an object carrying one.
        if (GameObject* object = world.find_path(path, inactive)) {
            if (T* widget = object->get_component<T>()) return widget;
        }
    }
    return nullptr;
}

}  // namespace

ReplayHeader header_of(World& world, const SessionOptions& session, std::string scene, int mission,
                       int level) {
    ReplayHeader header;
    header.version = build_version();
    header.assets = assets_digest(session.assets.empty() ? default_assets_dir() : session.assets);
    header.seed = session.seed;
    header.clock = world.platform().clock.now().to_iso();
    for (const auto& [key, value] : world.service<Settings>().all()) header.settings[key] = value;
    header.save = world.prefs().entries();
    header.scene = std::move(scene);
    header.mission = mission;
    header.level = level;
    return header;
}

// The header is built in the initializer list, so the start state is captured before the Input
// service begins recording. If the file cannot be made, the writer's exception leaves before
// start_recording is reached.
Recorder::Recorder(World& world, const SessionOptions& session, const std::filesystem::path& file,
                   std::string scene, int mission, int level)
    : world_(world), writer_(file, header_of(world, session, std::move(scene), mission, level)) {
    world_.service<Input>().start_recording();
}

void Recorder::frame(double seconds, std::vector<std::string> notes) {
    std::vector<FedInput> fed = world_.service<Input>().take_fed();
    // What step_played took earlier goes in front, which keeps each step's `before` a valid index.
    // Two presses, a step, then a third press give fed_ two items and the step `before` 2; in the
    // joined list of three it still falls between the second and third press.
    fed.insert(fed.begin(), std::make_move_iterator(fed_.begin()),
               std::make_move_iterator(fed_.end()));
    fed_.clear();
    writer_.frame({seconds, std::move(fed), std::move(notes), std::exchange(steps_, {})});
}

Recorder::~Recorder() {
    close();
}

void Recorder::close() {
    // Both lists hold something here only if a step was played since the last frame. The exchange
    // empties them, so the destructor's call after an explicit close hands over nothing twice.
    writer_.close({0.0, std::exchange(fed_, {}), {}, std::exchange(steps_, {})});
}

void Recorder::step_played(std::string line) {
    std::vector<FedInput> fed = world_.service<Input>().take_fed();
    fed_.insert(fed_.end(), std::make_move_iterator(fed.begin()),
                std::make_move_iterator(fed.end()));
    // The size is read after the append, so the step lands behind everything fed so far. Steps
    // with no input between them share a number and keep their order by position.
    steps_.push_back({fed_.size(), std::move(line)});
}

std::unique_ptr<World> make_replay_world(const ReplayHeader& header, SessionOptions session,
                                         std::vector<std::string>& warnings) {
    session.seed = header.seed;
    session.save = ":memory:";
    std::unique_ptr<World> world = make_world(session);
    apply_replay_start(*world, header,
                       session.assets.empty() ? default_assets_dir() : session.assets, warnings);
    return world;
}

void apply_replay_start(World& world, const ReplayHeader& header,
                        const std::filesystem::path& assets, std::vector<std::string>& warnings) {
    if (header.version != build_version()) {
        warnings.push_back("recorded by " + header.version + ", played by " + build_version() +
                           "; playing on");
    }
    const std::string digest = assets_digest(assets);
    if (header.assets != digest) {
        warnings.push_back("recorded with other scenes or templates (assets " + header.assets +
                           ", here " + digest + "); playing on");
    }
    // Seeded here even though make_replay_world also puts the seed in its session, because this
    // function serves worlds made elsewhere too, whose generators started from another seed.
    world.seed_random(header.seed);
    Settings& settings = world.service<Settings>();
    for (const auto& [key, value] : header.settings.items()) {
        if (const std::string problem = settings.set(key, value); !problem.empty())
            warnings.push_back("setting " + key + ": " + problem);
    }
    if (auto clock = DateTime::parse_iso(header.clock)) {
        world.platform().clock.set(*clock);
    } else {
        warnings.push_back("clock \"" + header.clock + "\" does not read; the clock is now's");
    }
    Prefs& prefs = world.prefs();
    for (const auto& [key, value] : header.save) prefs.set_value(key, value);
    prefs.commit();
}

bool open_replay_scene(World& world, const ReplayHeader& header, std::vector<std::string>& errors) {
    // The selection has to be set before open_scene, so the mission scene finds it while loading.
    // With mission 0 the controller's current selection is left alone.
    if (header.mission > 0) {
        // What the level selection hands the mission scene.
        Game_Controller& game = Game_Controller::Instance();
        game.selected_Mission = header.mission;
        game.selected_Level = header.level;
    }
    return world.open_scene(header.scene, &errors);
}

void feed_frame(World& world, const ReplayFrame& frame, std::vector<std::string>& warnings) {
    Input& input = world.service<Input>();
    std::size_t step = 0;
    auto play_steps_before = [&](std::size_t fed) {
        // The cursor `step` lives outside the lambda, so each step is tried once even if it fails.
        // It stops at the first step with a higher `before`, which means steps must be stored in
        // ascending order.
        for (; step < frame.steps.size() && frame.steps[step].before <= fed; ++step) {
            const std::string& line = frame.steps[step].line;
            if (const std::string problem = play_recorded_step(world, line); !problem.empty()) {
                warnings.push_back("the step \"" + line + "\" at " + std::to_string(world.time()) +
                                   " s: " + problem);
            }
        }
    };
    for (std::size_t i = 0; i < frame.fed.size(); ++i) {
        play_steps_before(i);
        const FedInput& fed = frame.fed[i];
        switch (fed.kind) {
            case FedInput::Kind::press:
                input.press(fed.key);
                break;
            case FedInput::Kind::release:
                input.release(fed.key);
                break;
            case FedInput::Kind::fire:
                input.hold_fire(fed.on);
                break;
            case FedInput::Kind::pointer:
                input.move_pointer(fed.xy);
                break;
            case FedInput::Kind::tap:
                input.tap_at(fed.xy.x, fed.xy.y);
                break;
            case FedInput::Kind::look:
                input.add_look(fed.xy);
                break;
            case FedInput::Kind::screen:
                input.set_screen_size(static_cast<int>(fed.xy.x), static_cast<int>(fed.xy.y));
                break;
            case FedInput::Kind::click:
                if (Button* button = widget_at<Button>(world, fed.path)) {
                    click_widget(world, *button, fed.xy);
                } else {
                    warnings.push_back("no button " + fed.path + " to click at " +
                                       std::to_string(world.time()) + " s");
                }
                break;
            case FedInput::Kind::slide:
                if (Slider* slider = widget_at<Slider>(world, fed.path)) {
                    slide_widget(world, *slider, fed.value);
                } else {
                    warnings.push_back("no slider " + fed.path + " to move at " +
                                       std::to_string(world.time()) + " s");
                }
                break;
        }
    }
    // Plays the steps that follow the last input, whose `before` equals the number of items. In a
    // frame with steps but no input, this is the only call that plays them.
    play_steps_before(frame.fed.size());
}

}  // namespace lf
