/*
 * Checks the state of a world against what a scenario expects, without playing any time. Each
 * function reads the wanted value from Step::args, fetches the present one from the world and
 * returns pass() or a mismatch that shows both. A false expectation is thus an ordinary result,
 * while CannotRun is thrown for a check that cannot be made, such as one on an unreadable field.
 * add_expect_steps enters the functions in the table under their two-word names.
 */
#include "app/scenario/scenario_steps.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/codec.h"
#include "engine/ui/ui.h"

namespace lf::scenario_steps {

namespace {

Result expect_pref(World& world, const Step& step) {
    const std::string& key = text_arg(step, 0);
    const Value& want = value_arg(step, 1);
    const auto have = world.prefs().find(key);
    // A Value of kind none is how the parser passes on the word `absent`, so here a missing pref
    // is the success.
    if (kind_of(want) == ValueKind::none) {
        if (!have) return pass();
        return mismatch("pref " + key + " absent", show_stored(*have));
    }
    const std::string wanted = "pref " + key + " " + show_value(want);
    if (!have) return mismatch(wanted, "absent");
    const StoredValue expected = stored(want);
    // Kinds are compared before values: a stored int 5 does not satisfy an expected 5.0, and the
    // message then names both kinds, since the numbers alone could look alike. The test also
    // guards the std::get<float> on the stored value below, which would throw on another kind.
    if (expected.index() != have->index()) {
        return mismatch(wanted + " (" + std::string(stored_kind_name(expected)) + ")",
                        show_stored(*have) + " (" + std::string(stored_kind_name(*have)) + ")");
    }
    // Floats are compared with tolerance, ints and texts exactly.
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
    // Both sides are text here, the wanted one just as the line wrote it, so the comparison has to
    // allow for spelling: 2. matches a field shown as 2.
    if (field_text_matches(want, *shown)) return pass();
    return mismatch(dotted(m) + (at ? " at " + *at : "") + " " + want, *shown);
}

Result expect_gone(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    // find_at gives null for a missing object, which is the success here. An object that is merely
    // inactive still fails the check, and the message says which of the two was found.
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
    // A Text component decides alone, even when its text is empty. Only without one are the other
    // components asked in order, and the first that has a display text wins; an empty string
    // counts as having one and ends the search.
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

Result expect_timescale(World& world, const Step& step) {
    const double want = std::get<double>(step.args[0]);
    const double have = world.time_scale();
    // The timescale step narrows its number to float, so 0.1 comes back as about 0.100000001 and
    // an exact comparison would fail.
    if (numbers_match(want, have)) return pass();
    return mismatch("timescale " + format_number(want), format_number(have));
}

// The position in the log (1-based) of the first line equal to `text`; 0 when none is.
std::size_t log_line(World& world, const std::string& text) {
    // The search starts at the beginning of the log, so a line written before an earlier step
    // counts too. The whole line has to be equal, not just contain the text. Counting from 1
    // leaves 0 free to mean "none", which lets callers use the result as a condition.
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

Result expect_near(World& world, const Step& step) {
    const std::string& path = text_arg(step, 0);
    const glm::vec3 at = object_at(world, path).transform().position();
    const glm::vec3 point = point_arg(step, 1);
    const double radius = std::get<double>(step.args[4]);
    // The radius is inclusive: an object at (3, 0, 4) is 5 from the origin, so it passes with R 5
    // and fails with 4.9. R 0 asks for the very same position.
    if (glm::distance(at, point) <= radius) return pass();
    return mismatch(path + " within " + format_number(radius) + " of " + show_point(point),
                    show_point(at));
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
        // Stop records are left out so that the count holds starts alone. It covers voices of
        // every clip, which is why the loop goes on after a match: in a failure, 0 tells that
        // nothing played at all, and a higher number that the clip was silent or others played.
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
    // One source that meets all three conditions is enough. An object without sources leaves
    // `have` false, so `audible false` passes for it, though a missing object does not get this
    // far. This looks at the present moment, where expect_heard looks back over the record.
    for (const AudioSource* source : object_at(world, path).get_components<AudioSource>())
        have = have || (source->is_playing() && !source->mute() && source->volume() > 0.0f);
    if (want == have) return pass();
    return mismatch(path + " audible " + (want ? "true" : "false"), have ? "true" : "false");
}

}  // namespace

void add_expect_steps(StepTable& table) {
    table.insert({"expect pref", expect_pref});
    table.insert({"expect field", expect_field});
    table.insert({"expect active", expect_active});
    table.insert({"expect gone", expect_gone});
    table.insert({"expect text", expect_text});
    table.insert({"expect scene", expect_scene});
    table.insert({"expect timescale", expect_timescale});
    table.insert({"expect log", expect_log});
    table.insert({"expect nolog", expect_nolog});
    table.insert({"expect near", expect_near});
    table.insert({"expect audible", expect_audible});
    table.insert({"expect heard", expect_heard});
}

}  // namespace lf::scenario_steps
