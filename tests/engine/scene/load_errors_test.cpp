// Broken scene and template files: every one is refused with "FILE: JSON-PATH: what was
// expected", nothing of it stays in the world, and the scene that was open stays open.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/asset_library.h"
#include "tests/engine/scene/probe_types.h"
#include "tests/engine/scene/temp_assets.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Decides both the folder the text is written to and the way it is loaded: a scene through
// open_scene, a template through instantiate.
enum class Kind { scene, templ };

// One broken file with the complete list of errors it must produce, in order. An extra or a
// missing error fails the case just as a wrong one does.
struct BrokenFile {
    // Used as the file name and as the test name. For "template_named_otherwise" it is also part
    // of the expected message, so renaming that case means changing its error text too.
    const char* name;
    Kind kind;
    std::string text;
    // Without the "FILE: " prefix; a line ending in "..." need only start with the rest.
    std::vector<std::string> errors;
};

// One probe on "A" with the given fields; "B" has no components; "List" has two "Item"s.
std::string probe_scene(const std::string& fields) {
    // The fields are spliced in as raw JSON and must be a whole record, braces included. The
    // objects around the probe serve the reference cases: "B" exists but lacks a Text, and the two
    // children called "Item" make "List/Item" ambiguous.
    return R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": )" +
           fields + R"(}]},
        {"name": "B"},
        {"name": "List", "children": [{"name": "Item"}, {"name": "Item"}]}]})";
}

// The binding lands at $.objects[1].components[0].fields.on_click[0]. "A" has a Probe and "B" has
// only the Button, so a binding to a Probe on "B" fails for lack of the component, not for lack of
// the object.
std::string button_scene(const std::string& binding) {
    return R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Button", "fields": {"on_click": [)" +
           binding + R"(]}}]}]})";
}

// Builds a single chain of objects by iteration, so a huge depth costs no stack here. The
// innermost object is written between the loops, so each loop runs depth - 1 times: depth 3 opens
// two parents, adds the leaf and closes two, giving three objects. The depth must be at least 1,
// since lower values still produce one object.
std::string nested_objects(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 1; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "N"})";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Path of the object at the given level of nested_objects, counted from 1: children_path(1) is
// "$.objects[0]" and children_path(3) is "$.objects[0].children[0].children[0]".
std::string children_path(int depth) {
    std::string path = "$.objects[0]";
    for (int i = 1; i < depth; ++i) path += ".children[0]";
    return path;
}

// Where probe_scene puts the probe's fields; the expected errors append the field name and the
// message to it.
const std::string fields = "$.objects[0].components[0].fields";

// The numeric cases sit just past what the field can hold. 4294967296 is 2^32, which would become
// 0 if cut to 32 bits; 3000000000 exceeds 2147483647; 1e39 fits a double but not a float, whose
// largest value is about 3.4e38. By contrast 1e400 overflows even a double, so it fails in the
// JSON parser and is reported at "$" with no field path.
std::vector<BrokenFile> broken_files() {
    // "float_out_of_range" expects two errors from one component, so loading has to go on after
    // the first bad field. Its vector error says "got a list of 3 values" because the length is
    // right and an element is out of range. In "syntax" the second comma stands at column 28.
    // "too_deep" nests 70 objects, and the error names level 65, the first one past the limit of
    // 64, with no further errors for levels 66 to 70.
    return {
        {"syntax",
         Kind::scene,
         R"({"objects": [ {"name": "A",, } ]})",
         {"$: expected valid JSON (parse error at line 1, column 28: syntax error..."}},
        {"number_too_large_for_json",
         Kind::scene,
         R"({"objects": [{"name": "A", "layer": 1e400}]})",
         {"$: expected valid JSON (number overflow parsing '1e400')"}},
        {"not_an_object",
         Kind::scene,
         "[1, 2]",
         {R"($: expected a scene record {"objects": [...]}, got a list of 2 values)"}},
        {"objects_not_a_list",
         Kind::scene,
         R"({"objects": {"name": "A"}})",
         {R"($.objects: expected a list of objects under "objects", got a record)"}},
        {"template_not_an_object",
         Kind::templ,
         R"("crate")",
         {R"($: expected an object record, got the text "crate")"}},
        {"unknown_scene_key",
         Kind::scene,
         R"({"objects": [], "lights": []})",
         {R"($.lights: unknown key "lights" of a scene)"}},
        {"unknown_type",
         Kind::scene,
         R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {R"($.objects[0].components[0].type: unknown component type "Nope")"}},
        {"component_without_type",
         Kind::scene,
         R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         {R"($.objects[0].components[0]: expected a component record with a "type", got a record)"}},
        {"abstract_type",
         Kind::scene,
         R"({"objects": [{"name": "A", "components": [{"type": "AbstractProbe"}]}]})",
         {R"($.objects[0].components[0].type: component type "AbstractProbe" cannot be placed in a file)"}},
        {"throwing_constructor",
         Kind::scene,
         R"({"objects": [{"name": "A", "components": [{"type": "ThrowingProbe"}]}]})",
         {R"($.objects[0].components[0]: component "ThrowingProbe" failed to load: no power)"}},
        {"unknown_field",
         Kind::scene,
         probe_scene(R"({"speeed": 1})"),
         {fields + R"(.speeed: unknown field "speeed" of Probe)"}},
        {"unknown_object_key",
         Kind::scene,
         R"({"objects": [{"name": "A", "colour": [1, 0, 0]}]})",
         {R"($.objects[0].colour: unknown key "colour" of an object)"}},
        {"unknown_component_key",
         Kind::scene,
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enable": false}]}]})",
         {R"($.objects[0].components[0].enable: unknown key "enable" of a component)"}},
        {"unknown_transform_key",
         Kind::templ,
         R"({"transform": {"pos": [0, 0, 0]}})",
         {R"($.transform.pos: unknown key "pos" of a transform)"}},
        {"text_for_int",
         Kind::scene,
         probe_scene(R"({"count": "3"})"),
         {fields + R"(.count: expected an integer, got the text "3")"}},
        {"int_out_of_range",
         Kind::scene,
         probe_scene(R"({"count": 4294967296})"),
         {fields + ".count: expected an integer in range, got 4294967296"}},
        {"float_for_int",
         Kind::scene,
         probe_scene(R"({"count": 1.5})"),
         {fields + ".count: expected an integer, got the number 1.5"}},
        {"null_for_int",
         Kind::scene,
         probe_scene(R"({"count": null})"),
         {fields + ".count: expected an integer, got null"}},
        {"float_out_of_range",
         Kind::scene,
         probe_scene(R"({"speed": 1e39, "offset": [0, 1e39, 0]})"),
         {fields + ".speed: expected a number in range, got 1e+39",
          fields + ".offset: expected a list of 3 numbers, got a list of 3 values"}},
        {"value_out_of_range",
         Kind::scene,
         probe_scene(R"({"extra": 3000000000})"),
         {fields + ".extra: expected a 32-bit integer, got 3000000000"}},
        {"short_vector",
         Kind::scene,
         probe_scene(R"({"offset": [1, 2]})"),
         {fields + ".offset: expected a list of 3 numbers, got a list of 2 values"}},
        {"not_a_colour",
         Kind::scene,
         probe_scene(R"({"tint": "red"})"),
         {fields + R"(.tint: expected a colour [r, g, b] or [r, g, b, a], got the text "red")"}},
        {"bad_list_element",
         Kind::scene,
         probe_scene(R"({"steps": [1, true, 3]})"),
         {fields + ".steps[1]: expected an integer, got the boolean true"}},
        {"bad_nested_record",
         Kind::scene,
         probe_scene(R"({"limbs": [{"label": "l", "leg": {"count": 1, "toes": 5}}]})"),
         {fields + R"(.limbs[0].leg.toes: unknown field "toes")"}},
        {"missing_object",
         Kind::scene,
         probe_scene(R"({"target": {"object": "A/Nope"}})"),
         {fields + R"(.target: no object at "A/Nope")"}},
        {"missing_object_in_list",
         Kind::scene,
         probe_scene(R"({"screens": [{"object": "B"}, {"object": "C"}]})"),
         {fields + R"(.screens[1]: no object at "C")"}},
        {"ambiguous_path",
         Kind::scene,
         probe_scene(R"({"target": {"object": "List/Item"}})"),
         {fields +
          R"(.target: expected a path that names one object, but 2 objects are at "List/Item")"}},
        {"lacks_component",
         Kind::scene,
         probe_scene(R"({"caption": {"object": "B"}})"),
         {fields + R"(.caption: object "B" has no Text component)"}},
        {"component_name_not_text",
         Kind::scene,
         probe_scene(R"({"caption": {"object": "B", "component": 5}})"),
         {fields + ".caption.component: expected a component type name, got the integer 5"}},
        {"reference_key",
         Kind::scene,
         probe_scene(R"({"target": {"object": "B", "child": "C"}})"),
         {fields + R"(.target.child: unknown key "child" in an object reference)"}},
        {"missing_template",
         Kind::scene,
         probe_scene(R"({"spawn": {"template": "no_such"}})"),
         {fields + R"(.spawn: no template "no_such")"}},
        {"asset_name_escapes",
         Kind::scene,
         probe_scene(R"({"icon": {"sprite": "../../etc/passwd"}})"),
         {fields +
          R"(.icon: expected a sprite name of letters, digits, '_', '-', ' ', '.' and '/' between parts, got "../../etc/passwd")"}},
        {"template_name_escapes",
         Kind::scene,
         probe_scene(R"({"spawn": {"template": "/etc/passwd"}})"),
         {fields +
          R"(.spawn: expected a template name of letters, digits, '_', '-', ' ', '.' and '/' between parts, got "/etc/passwd")"}},
        {"class_wide_field",
         Kind::scene,
         probe_scene(R"({"shared_count": 9})"),
         {fields +
          R"(.shared_count: field "shared_count" of Probe is class-wide; a file cannot set it)"}},
        {"event_field",
         Kind::scene,
         probe_scene(R"({"changed": 1})"),
         {fields + ".changed: events are subscribed to at run time; a file cannot set one"}},
        {"binding_unknown_type",
         Kind::scene,
         button_scene(R"({"target": "A", "type": "Nope", "call": "Ping"})"),
         {R"($.objects[1].components[0].fields.on_click[0].type: unknown component type "Nope")"}},
        {"binding_unknown_operation",
         Kind::scene,
         button_scene(R"({"target": "A", "type": "Probe", "call": "Pong"})"),
         {R"($.objects[1].components[0].fields.on_click[0].call: Probe publishes no operation "Pong")"}},
        {"binding_argument_kind",
         Kind::scene,
         button_scene(R"({"target": "A", "type": "Probe", "call": "SetLevel", "arg": "high"})"),
         {"$.objects[1].components[0].fields.on_click[0].arg: operation SetLevel of Probe takes an "
          "integer, got a text"}},
        {"binding_missing_argument",
         Kind::scene,
         button_scene(R"({"target": "A", "type": "Probe", "call": "SetLevel"})"),
         {"$.objects[1].components[0].fields.on_click[0].arg: operation SetLevel of Probe takes an "
          "integer, got nothing"}},
        {"button_binding_without_a_number",
         Kind::scene,
         button_scene(R"({"target": "A", "type": "Probe", "call": "SetSpeed"})"),
         {"$.objects[1].components[0].fields.on_click[0].arg: operation SetSpeed of Probe takes a "
          "number, got nothing"}},
        {"binding_target_lacks_component",
         Kind::scene,
         button_scene(R"({"target": "B", "type": "Probe", "call": "Ping"})"),
         {R"($.objects[1].components[0].fields.on_click[0].target: object "B" has no Probe component)"}},
        {"binding_missing_target",
         Kind::scene,
         button_scene(R"({"target": "Z", "type": "Probe", "call": "Ping"})"),
         {R"($.objects[1].components[0].fields.on_click[0].target: no object at "Z")"}},
        {"name_with_slash",
         Kind::scene,
         R"({"objects": [{"name": "A/B"}]})",
         {R"($.objects[0].name: expected a name that is not empty and holds no '/', got "A/B")"}},
        {"missing_name",
         Kind::scene,
         R"({"objects": [{"children": []}]})",
         {R"($.objects[0]: expected a "name")"}},
        {"template_named_otherwise",
         Kind::templ,
         R"({"name": "Crate"})",
         {R"($.name: expected the template's file name "template_named_otherwise", got "Crate")"}},
        {"null_components",
         Kind::scene,
         R"({"objects": [{"name": "A", "components": null}]})",
         {"$.objects[0].components: expected a list of components, got null"}},
        {"layer_out_of_range",
         Kind::scene,
         R"({"objects": [{"name": "A", "layer": 40}]})",
         {"$.objects[0].layer: expected a layer from 0 to 31"}},
        {"too_deep",
         Kind::scene,
         nested_objects(70),
         {children_path(65) + ": expected objects nested at most 64 deep"}},
    };
}

// Lets GoogleTest label a failing case by its name; it must stay in the namespace of BrokenFile to
// be found.
void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

// The expected text comes first, since only it may end in "...". Those three characters are cut
// off and the rest must be a prefix of the actual line, which keeps the tail of a parser's wording
// out of the test. Without the dots the match is exact.
bool line_matches(const std::string& want, const std::string& have) {
    if (want.ends_with("...")) return have.starts_with(want.substr(0, want.size() - 3));
    return want == have;
}

// Takes its world from WorldTest and its broken file from the parameter, so each case starts with
// a world of its own.
class LoadErrorsTest : public WorldTest, public ::testing::WithParamInterface<BrokenFile> {};

// Opens a good scene, tries to load the broken file over it, then checks three things: the exact
// errors, that the good scene is still the open one, and through the probe counters that no object
// of the broken file survived or woke.
TEST_P(LoadErrorsTest, IsRefusedWithItsPathAndLeavesNothingBehind) {
    const BrokenFile& file = GetParam();
    TempAssets assets;
    // Holds exactly one probe, which is the baseline for the counts of 1 at the end.
    assets.scene("good", R"({"objects": [{"name": "Good", "components": [{"type": "Probe"}]}]})");
    const bool scene = file.kind == Kind::scene;
    if (scene) {
        assets.scene(file.name, file.text);
    } else {
        assets.templ(file.name, file.text);
    }
    // Installed after both files are written and before the good scene is opened through it.
    world.set_scene_source(std::make_unique<AssetLibrary>(assets.root()));
    // Has to come before the good scene opens: that scene needs the Probe type, and zeroing the
    // counters later would lose the probe it creates.
    register_probe_types(world.types());
    open("good");
    // Drops what was logged while opening the good scene, because the template branch below takes
    // every remaining log line as an error of the broken file.
    world.log().clear();

    std::vector<std::string> errors;
    if (scene) {
        // A scene hands its errors back through the out parameter, so the log is not read in this
        // branch.
        EXPECT_FALSE(world.open_scene(file.name, &errors));
    } else {
        // instantiate has no error list to fill; it returns null and the reasons are read from the
        // log.
        EXPECT_EQ(world.instantiate(file.name), nullptr);
        for (const auto& line : log().lines()) errors.push_back(line.text);
    }

    // Built the same way for both kinds, for example "assets/scenes/syntax.json: ". The table
    // leaves it out of its expected texts.
    const std::string prefix =
        std::string("assets/") + (scene ? "scenes/" : "templates/") + file.name + ".json: ";
    // Must stop the test on a mismatch, since the loop indexes the expected list by the size of
    // the actual one.
    ASSERT_EQ(errors.size(), file.errors.size()) << ::testing::PrintToString(errors);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // EXPECT_PRED2 prints both strings when they do not match, which a bare EXPECT_TRUE would
        // not.
        EXPECT_PRED2(line_matches, prefix + file.errors[i], errors[i]);
    }
    // Asserted because front() is used next. A second root would mean that part of the broken file
    // was left in the world; none would mean that the good scene was closed too early.
    ASSERT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots().front()->name(), "Good");
    // The scene's name must not change either when opening fails, not only its objects.
    EXPECT_EQ(world.scene_name(), "good");
    // Many cases fail on a field of a probe or on a later object, when a probe may already have
    // been constructed. It must be destroyed again, leaving only the good scene's.
    EXPECT_EQ(Probe::live, 1) << "a probe of the broken file outlived the load";
    // Waking must wait until the whole file is accepted, since awake() runs component code that
    // destroying the object would not undo.
    EXPECT_EQ(Probe::awakened, 1) << "a probe of the broken file woke";
}

// The generator turns each case's name into the test's suffix. GoogleTest needs these to be unique
// and free of characters other than letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, LoadErrorsTest, ::testing::ValuesIn(broken_files()),
                         [](const auto& info) { return std::string(info.param.name); });

// Far deeper than any stack could recurse through: refused, not a crash.
TEST_F(WorldTest, ASliderBindingMayLeaveTheNumberToTheSlider) {
    // The scene names Probe both as a component and as a binding's type, so the type must be
    // registered before the build.
    register_probe_types(world.types());
    // The same binding without "arg" is refused on a Button in "button_binding_without_a_number".
    // A slider has a value to pass when it changes, so here SetSpeed may be left without a fixed
    // number.
    const auto built = build_scene_json(world, nlohmann::json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}]},
        {"name": "S", "components": [{"type": "Slider", "fields": {"on_value_changed": [
            {"target": "A", "type": "Probe", "call": "SetSpeed"}]}}]}]})"),
                                        "slider.json", nullptr);
    EXPECT_TRUE(built.errors.empty()) << ::testing::PrintToString(built.errors);
}

TEST(LoadLimitsTest, AVeryDeepFileIsRefusedWithoutRecursingThroughIt) {
    auto world = make_test_world();
    // 100000 levels against a limit of 64, so the depth check has to stop the descent itself and
    // not merely report after walking the tree.
    const std::string text = nested_objects(100000);
    // The text is parsed here, outside the loader. parse throws on malformed JSON, so this relies
    // on nested_objects closing every bracket it opens.
    const auto built = build_scene_json(*world, nlohmann::json::parse(text), "deep.json", nullptr);
    EXPECT_TRUE(built.roots.empty());
    // One error for the whole file, not one for each level past the limit; front() below also
    // needs the list to be non-empty.
    ASSERT_EQ(built.errors.size(), 1u);
    // Only the message is compared; the path before it is left open here, as "too_deep" already
    // pins the exact level.
    EXPECT_TRUE(built.errors.front().ends_with(": expected objects nested at most 64 deep"));
}

// The byte 0xff cannot occur in UTF-8. The expected message shows it as EF BF BD, the encoding of
// the replacement character U+FFFD, so the error text itself stays valid UTF-8.
TEST(LoadLimitsTest, BadBytesInANameAreReportedNotThrown) {
    auto world = make_test_world();
    const auto built = world->scene_source()->build_scene(*world, "bad\xff name");
    ASSERT_EQ(built.errors.size(), 1u);
    // Only the start is checked, because the text after "in " tells where the scene was looked
    // for.
    EXPECT_TRUE(built.errors.front().starts_with("no scene \"bad\xef\xbf\xbd name\" in "))
        << built.errors.front();
}

}  // namespace
}  // namespace lf::test
