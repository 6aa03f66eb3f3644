#include "app/scenario/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/replay/replay_session.h"
#include "app/scenario/scenario_driver.h"
#include "app/scenario/scenario_network.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/codec.h"
#include "engine/scene/load_context.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "kits/ads/ads.h"

namespace lf {

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

enum class Outcome { passed, failed, cannot_run };

struct Result {
    Outcome outcome = Outcome::passed;
    std::string expected;
    std::string got;
};

Result pass() {
    return {};
}
Result mismatch(std::string expected, std::string got) {
    return {Outcome::failed, std::move(expected), std::move(got)};
}

// Thrown by the lookups below: the step cannot run, and the file stops there.
struct CannotRun {
    std::string expected;
    std::string got;
};

const std::string& text_arg(const Step& step, std::size_t i) {
    return std::get<std::string>(step.args[i]);
}
const Value& value_arg(const Step& step, std::size_t i) {
    return std::get<Value>(step.args[i]);
}
const Member& member_arg(const Step& step) {
    return std::get<Member>(step.args[0]);
}

std::string dotted(const Member& m) {
    return m.type + "." + m.name;
}

// "//NAME/CHILD/...": below every object named NAME, in hierarchy order, the object at the
// child path (NAME itself without one); the first active one, else the first there is.
GameObject* named_anywhere(World& world, std::string_view path) {
    const auto cut = path.find('/');
    const std::string_view name = path.substr(0, cut);
    const std::string_view below = cut == std::string_view::npos ? "" : path.substr(cut + 1);
    GameObject* first = nullptr;
    GameObject* first_active = nullptr;
    world.each_object([&](GameObject& object) {
        if (first_active || object.name() != name) return;
        GameObject* there = below.empty() ? &object : object.find_child(below);
        if (!there) return;
        if (!first) first = there;
        if (there->active_in_hierarchy()) first_active = there;
    });
    return first_active ? first_active : first;
}

GameObject* find_at(World& world, const std::string& path) {
    return path.starts_with("//") ? named_anywhere(world, std::string_view(path).substr(2))
                                  : world.find_path(path);
}

GameObject& object_at(World& world, const std::string& path) {
    GameObject* object = find_at(world, path);
    if (!object) throw CannotRun{"an object at " + path, "none"};
    return *object;
}

glm::vec3 point_arg(const Step& step, std::size_t first) {
    return {static_cast<float>(std::get<double>(step.args[first])),
            static_cast<float>(std::get<double>(step.args[first + 1])),
            static_cast<float>(std::get<double>(step.args[first + 2]))};
}

std::string show_point(const glm::vec3& p) {
    return format_number(p.x) + " " + format_number(p.y) + " " + format_number(p.z);
}

const TypeInfo& type_named(World& world, const std::string& name) {
    const TypeInfo* info = world.types().find(name);
    if (!info) throw CannotRun{"a component type", quote(name)};
    return *info;
}

// Destroyed-but-not-yet-removed objects are skipped: their components are on their way out.
Component* first_live(World& world, const TypeInfo& info) {
    Component* found = nullptr;
    world.each_object([&](GameObject& object) {
        if (found || object.destroy_pending()) return;
        for (const auto& component : object.components()) {
            if (info.is_instance(*component)) {
                found = component.get();
                return;
            }
        }
    });
    return found;
}

struct FieldTarget {
    const TypeInfo& info;
    Component* instance;  // null: the field is class-wide and no instance exists
};

// The first component of the type on the object itself.
Component* component_on(const GameObject& object, const TypeInfo& info) {
    for (const auto& component : object.components()) {
        if (info.is_instance(*component)) return component.get();
    }
    return nullptr;
}

// The field's owner: the component of the type on the object at `at` when the step names one,
// else the first live one anywhere.
FieldTarget field_target(World& world, const Member& m, const std::string* at = nullptr) {
    const TypeInfo& info = type_named(world, m.type);
    const bool class_wide = info.has_class_field(m.name);
    if (!info.has_field(m.name) && !class_wide)
        throw CannotRun{"a field of " + m.type, quote(m.name)};
    if (at) {
        Component* instance = component_on(object_at(world, *at), info);
        if (!instance) throw CannotRun{"a " + m.type + " at " + *at, "none"};
        return {info, instance};
    }
    Component* instance = first_live(world, info);
    if (!instance && !class_wide) throw CannotRun{"a live " + m.type, "none"};
    return {info, instance};
}

// The PATH of a step's `at PATH`, which the grammar puts after its other arguments.
const std::string* at_arg(const Step& step, std::size_t i) {
    return step.args.size() > i ? &text_arg(step, i) : nullptr;
}

StoredValue stored(const Value& value) {
    switch (kind_of(value)) {
        case ValueKind::integer:
            return std::get<int>(value);
        case ValueKind::number:
            return std::get<float>(value);
        default:
            return std::get<std::string>(value);
    }
}

std::string show_stored(const StoredValue& value) {
    return std::visit([](const auto& v) { return show_value(Value(v)); }, value);
}

// ---- the steps, one function per step word ----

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
    play_frames(world, static_cast<std::uint64_t>(
                           std::llround(std::get<double>(step.args[0]) / frame_seconds)));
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
    apply_replay_start(world, recorded.header, library ? library->root() : default_assets_dir(),
                       notes);
    std::vector<std::string> errors;
    if (!open_replay_scene(world, recorded.header, errors))
        throw CannotRun{"the replay's scene to open", errors.empty() ? "none" : errors.front()};
    const double until = std::get<double>(step.args[1]);
    for (const ReplayFrame& frame : recorded.frames) {
        if (until >= 0.0 && world.time() >= until) break;
        feed_frame(world, frame, notes);
        world.step(frame.seconds);
    }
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
    const Value given = step.args.size() > 1 ? value_arg(step, 1) : Value{};
    const auto arg = coerce(given, op->parameter);
    if (!arg) {
        throw CannotRun{std::string(kind_name(op->parameter)) + " for " + dotted(m),
                        kind_name(kind_of(given))};
    }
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
    target.info.write_field(target.instance, m.name, std::get<nlohmann::json>(step.args[1]), ctx);
    ctx.run_fixups();
    if (!ctx.errors().empty()) throw write_refusal(m.type, ctx.errors().front());
    return pass();
}

Result expect_pref(World& world, const Step& step) {
    const std::string& key = text_arg(step, 0);
    const Value& want = value_arg(step, 1);
    const auto have = world.prefs().find(key);
    if (kind_of(want) == ValueKind::none) {
        if (!have) return pass();
        return mismatch("pref " + key + " absent", show_stored(*have));
    }
    const std::string wanted = "pref " + key + " " + show_value(want);
    if (!have) return mismatch(wanted, "absent");
    const StoredValue expected = stored(want);
    if (expected.index() != have->index()) {
        return mismatch(wanted + " (" + std::string(stored_kind_name(expected)) + ")",
                        show_stored(*have) + " (" + std::string(stored_kind_name(*have)) + ")");
    }
    const bool same = std::holds_alternative<float>(expected)
                          ? numbers_match(std::get<float>(expected), std::get<float>(*have))
                          : expected == *have;
    return same ? pass() : mismatch(wanted, show_stored(*have));
}

Result expect_field(World& world, const Step& step) {
    const Member& m = member_arg(step);
    const std::string& want = text_arg(step, 1);
    const std::string* at = at_arg(step, 2);
    const FieldTarget target = field_target(world, m, at);
    const auto shown = target.info.read_field(target.instance, m.name);
    if (!shown) throw CannotRun{"a readable field " + dotted(m), "none"};
    if (field_text_matches(want, *shown)) return pass();
    return mismatch(dotted(m) + (at ? " at " + *at : "") + " " + want, *shown);
}

Result expect_gone(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    const GameObject* object = find_at(world, path);
    if (!object) return pass();
    return mismatch(path + " gone", object->active_in_hierarchy() ? "an active object there"
                                                                  : "an inactive object there");
}

Result expect_active(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    const bool want = std::get<bool>(value_arg(step, 1));
    const bool have = object_at(world, path).active_in_hierarchy();
    if (want == have) return pass();
    return mismatch(path + " active " + (want ? "true" : "false"), have ? "true" : "false");
}

Result expect_text(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    const std::string& want = std::get<std::string>(value_arg(step, 1));
    const GameObject& object = object_at(world, path);
    std::optional<std::string> have;
    if (const Text* text = object.get_component<Text>()) {
        have = text->text;
    } else {
        for (const auto& component : object.components()) {
            if ((have = component->display_text())) break;
        }
    }
    const std::string wanted = "text " + quote(want) + " at " + path;
    if (!have) return mismatch(wanted, "no text");
    return *have == want ? pass() : mismatch(wanted, quote(*have));
}

Result expect_scene(World& world, const Step& step) {
    const std::string& want = text_arg(step, 0);
    if (world.scene_name() == want) return pass();
    return mismatch("scene " + want, world.scene_name().empty() ? "none" : world.scene_name());
}

Result timescale(World& world, const Step& step) {
    world.set_time_scale(static_cast<float>(std::get<double>(step.args[0])));
    return pass();
}

Result expect_timescale(World& world, const Step& step) {
    const double want = std::get<double>(step.args[0]);
    const double have = world.time_scale();
    if (numbers_match(want, have)) return pass();
    return mismatch("timescale " + format_number(want), format_number(have));
}

// The position in the log (1-based) of the first line equal to `text`; 0 when none is.
std::size_t log_line(World& world, const std::string& text) {
    const auto& lines = world.log().lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text == text) return i + 1;
    }
    return 0;
}

Result expect_log(World& world, const Step& step) {
    const std::string& want = std::get<std::string>(value_arg(step, 0));
    if (log_line(world, want)) return pass();
    return mismatch("log " + quote(want),
                    "no such line in " + std::to_string(world.log().lines().size()) + " log lines");
}

Result expect_nolog(World& world, const Step& step) {
    const std::string& unwanted = std::get<std::string>(value_arg(step, 0));
    if (const std::size_t at = log_line(world, unwanted)) {
        return mismatch("no log " + quote(unwanted), "it as log line " + std::to_string(at));
    }
    return pass();
}

Result move(World& world, const Step& step) {
    GameObject& object = object_at(world, text_arg(step, 0));
    const glm::vec3 to = step.args.size() == 2
                             ? object_at(world, text_arg(step, 1)).transform().position()
                             : point_arg(step, 1);
    object.transform().set_position(to);
    return pass();
}

Result look(World& world, const Step& step) {
    Transform& transform = object_at(world, text_arg(step, 0)).transform();
    const glm::vec3 direction = point_arg(step, 1) - transform.position();
    if (glm::length(direction) < 1e-6f) return pass();
    const glm::vec3 forward = glm::normalize(direction);
    // Straight up or down, the world's forward stands in for the up direction.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // quatLookAt faces -z; the engine's forward is +z.
    transform.set_rotation(glm::quatLookAt(-forward, up));
    return pass();
}

Key key_arg(const Step& step) {
    return *key_from_name(text_arg(step, 0));
}

Result press(World& world, const Step& step) {
    Input& input = world.service<Input>();
    input.press(key_arg(step));
    play_frames(world, 1);
    input.release(key_arg(step));
    return pass();
}

Result hold(World& world, const Step& step) {
    Input& input = world.service<Input>();
    input.press(key_arg(step));
    play_frames(world, static_cast<std::uint64_t>(
                           std::llround(std::get<double>(step.args[1]) / frame_seconds)));
    input.release(key_arg(step));
    return pass();
}

Result expect_near(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    const glm::vec3 at = object_at(world, path).transform().position();
    const glm::vec3 point = point_arg(step, 1);
    const double radius = std::get<double>(step.args[4]);
    if (glm::distance(at, point) <= radius) return pass();
    return mismatch(path + " within " + format_number(radius) + " of " + show_point(point),
                    show_point(at));
}

Result expect_opened(World& world, const Step& step) {
    const std::string& want = std::get<std::string>(value_arg(step, 0));
    const auto* urls = dynamic_cast<const RecordingUrlOpener*>(world.platform().urls.get());
    if (!urls) throw CannotRun{"a recording address opener", "the system's"};
    for (const std::string& opened : urls->opened) {
        if (opened == want) return pass();
    }
    std::string got = "addresses opened: " + std::to_string(urls->opened.size());
    if (!urls->opened.empty()) got += ", the last " + quote(urls->opened.back());
    return mismatch("opened " + quote(want), got);
}

Result expect_heard(World& world, const Step& step) {
    const std::string& clip = text_arg(step, 0);
    const bool want = std::get<bool>(value_arg(step, 1));
    // Headless or the window's sound card: both keep what played.
    const std::vector<AudioRecord>* records = world.service<AudioService>().backend().recorded();
    if (!records) throw CannotRun{"an audio back end that keeps a record", "another"};
    int starts = 0;
    bool have = false;
    for (const AudioRecord& r : *records) {
        if (r.kind == AudioRecord::Kind::stop) continue;
        ++starts;
        have = have || (r.clip == clip && r.heard > 0.0f);
    }
    if (want == have) return pass();
    return mismatch(
        quote(clip) + " heard " + (want ? "true" : "false"),
        std::string(have ? "true" : "false") + " (" + std::to_string(starts) + " voices started)");
}

Result expect_audible(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    const bool want = std::get<bool>(value_arg(step, 1));
    bool have = false;
    for (const AudioSource* source : object_at(world, path).get_components<AudioSource>())
        have = have || (source->is_playing() && !source->mute() && source->volume() > 0.0f);
    if (want == have) return pass();
    return mismatch(path + " audible " + (want ? "true" : "false"), have ? "true" : "false");
}

Result ads_rewarded(World& world, const Step& step) {
    auto& rewarded = world.service<ads::Rewarded>();
    const Value& v = value_arg(step, 0);
    if (kind_of(v) == ValueKind::boolean) {
        rewarded.ready = std::get<bool>(v);
    } else {
        rewarded.result = *ads::result_named(std::get<std::string>(v));
    }
    return pass();
}

Result ads_supported(World& world, const Step& step) {
    world.service<ads::Rewarded>().supported = std::get<bool>(value_arg(step, 0));
    return pass();
}

Result ads_config(World& world, const Step& step) {
    auto& mediation = world.service<ads::Mediation>();
    if (std::get<bool>(value_arg(step, 0))) {
        mediation.report_config_loaded();
    } else {
        mediation.report_config_failed("the configuration did not load");
    }
    return pass();
}

Result ads_clear(World& world, const Step&) {
    world.service<ads::StandIn>().clear_requests();
    return pass();
}

std::string show_requests(const std::vector<std::string>& requests) {
    if (requests.empty()) return "none";
    std::string out;
    for (const auto& r : requests) out += (out.empty() ? "" : ", ") + quote(r);
    return out;
}

// Compares every request since the start, the last `ads clear` or the last `expect ads`.
Result expect_ads(World& world, const Step& step) {
    auto& stand_in = world.service<ads::StandIn>();
    const auto want = std::get<nlohmann::json>(step.args[0]).get<std::vector<std::string>>();
    const std::vector<std::string> have = stand_in.requests();
    stand_in.clear_requests();
    if (want == have) return pass();
    return mismatch("ads " + show_requests(want), show_requests(have));
}

Result net_serve(World& world, const Step& step) {
    auto& net = world.service<ScenarioNetwork>();
    const std::string& path = text_arg(step, 0);
    if (const auto* body = std::get_if<Value>(&step.args[1])) {
        net.server().serve(path, std::get<std::string>(*body));
        return pass();
    }
    const std::filesystem::path file = net.folder / text_arg(step, 1);
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file))
        throw CannotRun{"a readable file to serve", file.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    net.server().serve(path, bytes.str());
    return pass();
}

Result net_fail(World& world, const Step& step) {
    world.service<ScenarioNetwork>().server().fail(
        text_arg(step, 0), static_cast<int>(std::get<std::uint64_t>(step.args[1])));
    return pass();
}

Result net_down(World& world, const Step&) {
    world.service<ScenarioNetwork>().server().set_up(false);
    return pass();
}

Result net_up(World& world, const Step&) {
    world.service<ScenarioNetwork>().server().set_up(true);
    return pass();
}

using StepFunction = Result (*)(World&, const Step&);

const std::map<std::string, StepFunction, std::less<>>& step_table() {
    static const std::map<std::string, StepFunction, std::less<>> table = {
        {"load", load},
        {"run", run},
        {"frames", frames},
        {"seed", seed},
        {"replay", replay},
        {"clock", clock},
        {"call", call},
        {"click", click},
        {"activate", activate},
        {"deactivate", deactivate},
        {"pref set", pref_set},
        {"set", set},
        {"expect pref", expect_pref},
        {"expect field", expect_field},
        {"expect active", expect_active},
        {"expect gone", expect_gone},
        {"expect text", expect_text},
        {"expect scene", expect_scene},
        {"timescale", timescale},
        {"expect timescale", expect_timescale},
        {"expect log", expect_log},
        {"expect nolog", expect_nolog},
        {"move", move},
        {"look", look},
        {"press", press},
        {"hold", hold},
        {"expect near", expect_near},
        {"expect audible", expect_audible},
        {"expect heard", expect_heard},
        {"ads rewarded", ads_rewarded},
        {"ads supported", ads_supported},
        {"ads config", ads_config},
        {"ads clear", ads_clear},
        {"expect ads", expect_ads},
        {"expect opened", expect_opened},
        {"net serve", net_serve},
        {"net fail", net_fail},
        {"net down", net_down},
        {"net up", net_up},
    };
    return table;
}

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
    const auto status = std::filesystem::status(file, error);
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

bool play_scenario(World& world, const std::string& file, const Scenario& scenario,
                   std::ostream& out) {
    for (const auto& error : scenario.errors)
        report(out, file, error.line, error.expected, error.got);
    if (!scenario.errors.empty()) return false;
    if (scenario.steps.empty()) {
        report(out, file, 1, "a step", "an empty file");
        return false;
    }
    world.service<ScenarioNetwork>().folder = std::filesystem::path(file).parent_path();
    bool passed = true;
    for (const auto& step : scenario.steps) {
        const Result result = run_step(world, step);
        if (result.outcome == Outcome::passed) continue;
        passed = false;
        report(out, file, step.line, result.expected, result.got);
        if (result.outcome == Outcome::cannot_run) break;
    }
    return passed;
}

bool run_scenario(const std::string& file, std::string_view text, const SessionOptions& options,
                  std::ostream& out) {
    SessionOptions fresh = options;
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
        ++(text && run_scenario(file, *text, options, out) ? passed : failed);
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace lf
