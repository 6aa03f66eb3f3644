/*
 * Carries out the scenario steps that act on a world: opening scenes, playing time, pressing keys,
 * changing objects, prefs and the clock. Each function reads its arguments by position from
 * Step::args, then returns pass() or throws CannotRun when the step cannot be done. Steps that
 * play time go through play_frames to the world's ScenarioDriver, except replay, which steps the
 * world itself with the recorded frame lengths. add_action_steps enters the functions in the table
 * under their step words.
 */
#include "app/scenario/scenario_steps.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/replay/replay_session.h"
#include "app/scenario/scenario_driver.h"
#include "app/scenario/scenario_network.h"
#include "engine/input/input.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/codec.h"
#include "engine/scene/load_context.h"
#include "engine/ui/ui.h"

namespace lf::scenario_steps {

namespace {

Result load(World& world, const Step& step) {
    const std::string& name = text_arg(step, 0);
    std::vector<std::string> errors;
    if (!world.open_scene(name, &errors)) {
        std::string got = errors.empty() ? "an error" : errors.front();
        if (errors.size() > 1)
            got += " (and " + std::to_string(errors.size() - 1) + " more errors)";
        throw CannotRun{"scene " + name + " to load", got};
    }
    return pass();
}

void play_frames(World& world, std::uint64_t frames) {
    ScenarioDriver& driver = world.service<ScenarioDriver>();
    for (std::uint64_t i = 0; i < frames; ++i) driver.play_frame();
}

Result run(World& world, const Step& step) {
    // Seconds become a whole number of frames, rounded to the nearest because dividing by 1/60
    // need not come out exact: 0.5 plays 30 frames, 0.01 (0.6 of a frame) plays one, and 0.008
    // (0.48) plays none.
    play_frames(world, static_cast<std::uint64_t>(std::llround(std::get<double>(step.args[0]) /
                                                               ScenarioDriver::frame_seconds)));
    return pass();
}

Result frames(World& world, const Step& step) {
    play_frames(world, std::get<std::uint64_t>(step.args[0]));
    return pass();
}

Result seed(World& world, const Step& step) {
    world.seed_random(std::get<std::uint64_t>(step.args[0]));
    return pass();
}

Result replay(World& world, const Step& step) {
    std::filesystem::path file = text_arg(step, 0);
    if (file.is_relative()) file = world.service<ScenarioNetwork>().folder / file;
    Replay recorded;
    try {
        recorded = read_replay(file);
    } catch (const ReplayError& e) {
        throw CannotRun{"a replay file", e.what()};
    }
    const auto* library = dynamic_cast<const AssetLibrary*>(world.scene_source());
    std::vector<std::string> notes;
    // The recorded start is applied before the scene opens, so the scene already meets it as it
    // loads. The asset root falls back to the default folder when the scene source is not an
    // AssetLibrary.
    apply_replay_start(world, recorded.header, library ? library->root() : default_assets_dir(),
                       notes);
    std::vector<std::string> errors;
    if (!open_replay_scene(world, recorded.header, errors))
        throw CannotRun{"the replay's scene to open", errors.empty() ? "none" : errors.front()};
    const double until = std::get<double>(step.args[1]);
    std::size_t played = 0;
    for (const ReplayFrame& frame : recorded.frames) {
        // Time is tested before each frame, so the last one may run past the limit: with 0.25 s
        // frames from time 0 at normal time scale and a limit of 0.6, three play and time stands
        // at 0.75. A negative limit plays them all.
        if (until >= 0.0 && world.time() >= until) break;
        feed_frame(world, frame, notes);
        world.step(frame.seconds);
        ++played;
    }
    // What was recorded after the last frame is fed only when every frame has played; a replay cut
    // short by the limit leaves it out.
    if (played == recorded.frames.size()) feed_frame(world, recorded.after, notes);
    // A replay that differs from what it plays here (build, assets, a widget gone) says so in
    // the log, where `expect log` can see it.
    for (const auto& note : notes) world.log().debug(file.string() + ": " + note);
    return pass();
}

Result clock(World& world, const Step& step) {
    if (const auto* time = std::get_if<DateTime>(&step.args[0])) {
        world.platform().clock.set(*time);
    } else {
        world.platform().clock.advance(std::get<double>(step.args[0]));
    }
    return pass();
}

Result call(World& world, const Step& step) {
    const Member& m = member_arg(step);
    const TypeInfo& info = type_named(world, m.type);
    const Operation* op = info.find_operation(m.name);
    if (!op) {
        std::string known;
        for (const auto& o : info.operations) known += (known.empty() ? "" : ", ") + o.name;
        throw CannotRun{
            "an operation of " + m.type + (known.empty() ? " (it has none)" : " (" + known + ")"),
            quote(m.name)};
    }
    // Without ARG an empty Value goes through the same coerce as a written one, so a missing
    // argument and one of the wrong kind share one refusal.
    const Value given = step.args.size() > 1 ? value_arg(step, 1) : Value{};
    const auto arg = coerce(given, op->parameter);
    if (!arg) {
        throw CannotRun{std::string(kind_name(op->parameter)) + " for " + dotted(m),
                        kind_name(kind_of(given))};
    }
    // A class-wide operation is called with a null instance; any other needs a live component, and
    // the first one found receives the call.
    Component* instance = nullptr;
    if (!op->class_wide) {
        instance = first_live(world, info);
        if (!instance) throw CannotRun{"a live " + m.type, "none"};
    }
    op->call(instance, *arg);
    return pass();
}

Result click(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    Button* button = object_at(world, path).get_component<Button>();
    if (!button) throw CannotRun{"a button at " + path, "none"};
    // An inactive or non-interactable button ignores the tap, as it would for a player.
    button->click();
    return pass();
}

Result activate(World& world, const Step& step) {
    object_at(world, text_arg(step, 0)).set_active(true);
    return pass();
}

Result deactivate(World& world, const Step& step) {
    object_at(world, text_arg(step, 0)).set_active(false);
    return pass();
}

Result pref_set(World& world, const Step& step) {
    world.prefs().set_value(text_arg(step, 0), stored(value_arg(step, 1)));
    return pass();
}

// A codec error reads "TYPE: PATH: expected WHAT, got THAT"; it is reshaped to name the field.
CannotRun write_refusal(const std::string& type, const std::string& error) {
    // For type "Door", the error "Door: speed: expected a number, got text" loses "Door: " and
    // splits at the next colon, giving "a number for Door.speed" as expected and "text" as got.
    // The offsets 9 and 6 are the lengths of "expected " and ", got ". A message of another shape
    // is passed on whole as got.
    std::string_view rest = error;
    rest.remove_prefix(std::min(rest.size(), type.size() + 2));
    const auto colon = rest.find(": ");
    const std::string where = type + "." + std::string(rest.substr(0, colon));
    const std::string_view what = colon == std::string_view::npos ? rest : rest.substr(colon + 2);
    const auto got = what.find(", got ");
    if (what.starts_with("expected ") && got != std::string_view::npos) {
        return {std::string(what.substr(9, got - 9)) + " for " + where,
                std::string(what.substr(got + 6))};
    }
    return {"a value that " + where + " takes", std::string(what)};
}

Result set(World& world, const Step& step) {
    const Member& m = member_arg(step);
    const FieldTarget target = field_target(world, m, at_arg(step, 2));
    // A reference that `set` writes must name exactly one object, as in a scene file.
    LoadContext ctx(
        m.type, world.types(),
        [&world](std::string_view path) { return objects_at(world.roots(), path); },
        [&world](std::string_view name) {
            const auto* library = dynamic_cast<const AssetLibrary*>(world.scene_source());
            return library && library->has_template(name);
        });
    // Refusals gather in ctx instead of being returned, so they are read after run_fixups, when
    // any from the fix-ups are in as well. Just the first is reported.
    target.info.write_field(target.instance, m.name, std::get<nlohmann::json>(step.args[1]), ctx);
    ctx.run_fixups();
    if (!ctx.errors().empty()) throw write_refusal(m.type, ctx.errors().front());
    return pass();
}

Result timescale(World& world, const Step& step) {
    world.set_time_scale(static_cast<float>(std::get<double>(step.args[0])));
    return pass();
}

Result move(World& world, const Step& step) {
    GameObject& object = object_at(world, text_arg(step, 0));
    // Two arguments mean the `to OTHERPATH` form; coordinates make four. Only the other object's
    // position is taken, not its rotation.
    const glm::vec3 to = step.args.size() == 2
                             ? object_at(world, text_arg(step, 1)).transform().position()
                             : point_arg(step, 1);
    object.transform().set_position(to);
    return pass();
}

Result look(World& world, const Step& step) {
    Transform& transform = object_at(world, text_arg(step, 0)).transform();
    const glm::vec3 direction = point_arg(step, 1) - transform.position();
    // The object is already at the point, so there is no direction to face and normalizing would
    // divide by about zero. The rotation stays and the step passes.
    if (glm::length(direction) < 1e-6f) return pass();
    // Its y is the cosine of the angle to the vertical, so 0.999 is reached within about 2.6
    // degrees of it. An up vector parallel to forward would leave quatLookAt with a zero cross
    // product.
    const glm::vec3 forward = glm::normalize(direction);
    // Straight up or down, the world's forward stands in for the up direction.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // quatLookAt faces -z; the engine's forward is +z.
    transform.set_rotation(glm::quatLookAt(-forward, up));
    return pass();
}

// The name must already be known to be a key: the lookup result is dereferenced without a test.
Key key_arg(const Step& step) {
    return *key_from_name(text_arg(step, 0));
}

Result press(World& world, const Step& step) {
    Input& input = world.service<Input>();
    // The key goes down before the frame plays and comes up after it, so exactly one frame runs
    // with it held.
    input.press(key_arg(step));
    play_frames(world, 1);
    input.release(key_arg(step));
    return pass();
}

Result hold(World& world, const Step& step) {
    Input& input = world.service<Input>();
    input.press(key_arg(step));
    // Rounded as in run: 0.5 holds the key for 30 frames, while a time under half a frame plays
    // none between press and release.
    play_frames(world, static_cast<std::uint64_t>(std::llround(std::get<double>(step.args[1]) /
                                                               ScenarioDriver::frame_seconds)));
    input.release(key_arg(step));
    return pass();
}

}  // namespace

// Each key has to equal Step::word as the parser writes it, sub-word included, as in "pref set".
void add_action_steps(StepTable& table) {
    table.insert({"load", load});
    table.insert({"run", run});
    table.insert({"frames", frames});
    table.insert({"seed", seed});
    table.insert({"replay", replay});
    table.insert({"clock", clock});
    table.insert({"call", call});
    table.insert({"click", click});
    table.insert({"activate", activate});
    table.insert({"deactivate", deactivate});
    table.insert({"pref set", pref_set});
    table.insert({"set", set});
    table.insert({"timescale", timescale});
    table.insert({"move", move});
    table.insert({"look", look});
    table.insert({"press", press});
    table.insert({"hold", hold});
}

}  // namespace lf::scenario_steps
