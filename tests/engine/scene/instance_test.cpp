// Templates placed in scene files: the template's tree under its own name, with the placing
// file's settings, overrides and extra children on top, and broken instances refused by path.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/asset_library.h"
#include "engine/ui/ui.h"
#include "tests/engine/scene/probe_types.h"
#include "tests/engine/scene/temp_assets.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// "Hud": a panel with a label; the root's probe points at the panel, the label's at the root.
constexpr const char* hud_template = R"({"name": "Hud", "tag": "HUD", "components": [
        {"type": "Probe", "fields": {"target": {"object": "Hud/Panel"}, "count": 1,
                                     "label": "hud"}}],
    "children": [{"name": "Panel", "children": [
        {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Ready"}},
                                         {"type": "Probe", "fields": {"target": {"object": "Hud"},
                                                                      "speed": 2}}]}]}]})";

// Fixture for placing templates in scenes. It writes the two templates and a library over them
// before each test body; tests then add their own scene or template files. Tests that expect
// success go through the world's source, while the refusal cases use build() and read the errors
// it returns.
class InstanceTest : public WorldTest {
  protected:
    void SetUp() override {
        // In this template the references are written as "Hud/..." paths. Tests place it under
        // other names too, which shows whether those paths are resolved inside the instance or
        // against the scene.
        assets.templ("Hud", hud_template);
        // A template holding an instance of another, renamed and moved.
        assets.templ("Rig", R"({"components": [{"type": "Probe"}], "children": [
            {"instance": "Hud", "name": "RigHud", "transform": {"position": [0, 2, 0]}}]})");
        // The scene file "placed" is written after this library is installed; the tests write it
        // just before they open it.
        world.set_scene_source(std::make_unique<AssetLibrary>(assets.root()));
        // Besides adding the types, this call zeroes the static probe counters, so it has to run
        // before a scene with probes is loaded.
        register_probe_types(world.types());
    }

    // Writes the text as scene "placed" and builds it with a library of its own, handing back
    // roots and errors without opening the scene in the world. The fixed name is why expected
    // errors start with "assets/scenes/placed.json: ".
    SceneSource::Built build(const std::string& scene) {
        assets.scene("placed", scene);
        AssetLibrary library(assets.root());
        return library.build_scene(world, "placed");
    }

    // With no errors this gives an empty string, so a file that was wrongly accepted shows up as a
    // failed comparison; front() on an empty list would be undefined.
    std::string first_error(const SceneSource::Built& built) {
        return built.errors.empty() ? std::string() : built.errors.front();
    }

    TempAssets assets;
};

// Two kinds of path meet in this scene. An override's "object" is relative to the instance
// ("Panel/Label"), and an override without "object" applies to the instance's root. References in
// the placing file start from the scene's roots ("Hud/Panel/Label"). The second instance is
// renamed while an object called "Hud" is also present, so a template reference resolved against
// the scene would land in the wrong tree.
TEST_F(InstanceTest, AnInstanceIsTheTemplatesTreeUnderItsOwnNameWithTheFilesChangesOnTop) {
    assets.scene("placed", R"({"objects": [
        {"instance": "Hud", "transform": {"position": [1, 2, 3]}, "overrides": [
            {"object": "Panel/Label", "components": [{"type": "Text", "fields": {"text": "Go"}}]},
            {"components": [{"type": "Probe", "enabled": false, "fields": {"label": "first"}}]}],
         "children": [{"name": "Extra", "components": [
            {"type": "Probe", "fields": {"target": {"object": "Hud/Panel/Label"}}}]}]},
        {"instance": "Hud", "name": "Second", "active": false, "tag": "Other", "overrides": [
            {"object": "Panel", "active": false, "transform": {"position": [0, 5, 0]}}]},
        {"name": "Watcher", "components": [{"type": "Probe", "fields": {
            "screens": [{"object": "Second/Panel"}, {"object": "Hud"}]}}]}]})");
    open("placed");

    GameObject& first = object("Hud");
    EXPECT_EQ(first.tag(), "HUD");
    EXPECT_EQ(first.transform().local_position, glm::vec3(1, 2, 3));
    auto* root_probe = first.get_component<Probe>();
    ASSERT_NE(root_probe, nullptr);
    // Overridden fields change, the others keep the template's values.
    EXPECT_EQ(root_probe->label, "first");
    // The override names only "label", so count stays at the 1 written in the template.
    EXPECT_EQ(root_probe->count, 1);
    EXPECT_FALSE(root_probe->enabled());
    // References inside the template point inside this instance.
    EXPECT_EQ(root_probe->target.get(), &object("Hud/Panel"));
    // Two components sit on this object and the override lists only the Text, so the Probe beside
    // it keeps its target and its speed of 2.
    GameObject& label = object("Hud/Panel/Label");
    EXPECT_EQ(label.get_component<Text>()->text, "Go");
    EXPECT_EQ(label.get_component<Probe>()->target.get(), &first);
    EXPECT_EQ(label.get_component<Probe>()->speed, 2.0f);
    // Extra children and the file's own objects refer by paths of the placing file.
    EXPECT_EQ(object("Hud/Extra").get_component<Probe>()->target.get(), &label);

    GameObject& second = object("Second");
    // The placing file's "active" and "tag" replace the template's values for this instance alone;
    // the first one still has the tag "HUD".
    EXPECT_FALSE(second.active_self());
    EXPECT_EQ(second.tag(), "Other");
    EXPECT_FALSE(object("Second/Panel").active_self());
    EXPECT_EQ(object("Second/Panel").transform().local_position, glm::vec3(0, 5, 0));
    // The first instance changed this text to "Go". Finding "Ready" here shows that its override
    // did not leak into the template or into its sibling.
    EXPECT_EQ(object("Second/Panel/Label").get_component<Text>()->text, "Ready");
    // The template wrote this target as "Hud/Panel". In an instance named "Second" it has to mean
    // Second/Panel, although the scene also holds a Hud/Panel.
    EXPECT_EQ(second.get_component<Probe>()->target.get(), &object("Second/Panel"));
    EXPECT_EQ(second.get_component<Probe>()->label, "hud");
    EXPECT_TRUE(second.get_component<Probe>()->enabled());

    const auto& screens = object("Watcher").get_component<Probe>()->screens;
    // Stops the test on a wrong size, because the lines below index the list.
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].get(), &object("Second/Panel"));
    EXPECT_EQ(screens[1].get(), &first);
}

// "Rig" has no "name" of its own, so its root is found under the template's file name. The same
// template is first placed by a scene and then instantiated at run time; only the second way adds
// "(Clone)".
TEST_F(InstanceTest, InstancesNestInsideTemplatesAndInstantiateStillMakesAClone) {
    assets.scene("placed", R"({"objects": [{"instance": "Rig"}]})");
    open("placed");
    GameObject& hud = object("Rig/RigHud");
    EXPECT_EQ(hud.transform().local_position, glm::vec3(0, 2, 0));
    // Two levels of nesting and a rename lie between the written path "Hud/Panel" and the object
    // it must reach.
    EXPECT_EQ(hud.get_component<Probe>()->target.get(), &object("Rig/RigHud/Panel"));

    GameObject* made = world.instantiate("Rig");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Rig(Clone)");
    GameObject* inner = made->find_child("RigHud");
    ASSERT_NE(inner, nullptr);
    // The scene's own Rig is still open here, so the clone's reference must lead to the clone's
    // Panel and not to the one already in the world.
    EXPECT_EQ(inner->get_component<Probe>()->target.get(), inner->find_child("Panel"));
}

struct BrokenInstance {
    // Serves as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string objects;  // the scene's "objects" list
    std::string error;    // after "assets/scenes/placed.json: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenInstance. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const BrokenInstance& c, std::ostream* os) {
    *os << c.name;
}

class BrokenInstanceTest : public InstanceTest,
                           public ::testing::WithParamInterface<BrokenInstance> {};

TEST_P(BrokenInstanceTest, IsRefusedWithItsPath) {
    // Loop and Loop2 hold each other, which makes the cycle for the "cycle" case;
    // "broken_template" places Broken. The files are written for every case, and the other cases
    // must still report their own error first.
    assets.templ("Loop", R"({"children": [{"instance": "Loop2"}]})");
    assets.templ("Loop2", R"({"children": [{"instance": "Loop"}]})");
    assets.templ("Broken", R"({"components": [{"type": "Probe", "fields": {"speeed": 1}}]})");
    const auto built = build(R"({"objects": )" + GetParam().objects + "}");
    // A refused scene yields no roots at all, even where part of it could have been built.
    EXPECT_TRUE(built.roots.empty());
    // Only the first error is compared; the whole list is printed on failure to show what else was
    // reported.
    EXPECT_EQ(first_error(built), "assets/scenes/placed.json: " + GetParam().error)
        << ::testing::PrintToString(built.errors);
}

// Paths start in the placing file. When the fault lies in a template, its own file and path are
// appended: "cycle" goes from the scene to Loop, then Loop2, and is reported where Loop2 asks for
// Loop again. In "no_such_component" the Text sits on Panel/Label, not on Panel, and an override
// changes components that exist rather than adding one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenInstanceTest,
    ::testing::Values(
        BrokenInstance{"unknown_template", R"([{"instance": "Nope"}])",
                       R"($.objects[0].instance: no template "Nope")"},
        BrokenInstance{"not_a_name", R"([{"instance": 3}])",
                       "$.objects[0].instance: expected a template name, got the integer 3"},
        BrokenInstance{"unknown_key", R"([{"instance": "Hud", "components": []}])",
                       R"($.objects[0].components: unknown key "components" of an instance)"},
        BrokenInstance{
            "no_such_inner_object",
            R"([{"instance": "Hud", "overrides": [{"object": "Panel/Nope"}]}])",
            R"($.objects[0].overrides[0].object: no object at "Panel/Nope" in the instance)"},
        BrokenInstance{
            "no_such_component",
            R"([{"instance": "Hud", "overrides": [{"object": "Panel", "components": [{"type": "Text"}]}]}])",
            R"($.objects[0].overrides[0].components[0].type: no component "Text" on "Panel" to override)"},
        BrokenInstance{
            "bad_override_field",
            R"([{"instance": "Hud", "overrides": [{"components": [{"type": "Probe", "fields": {"count": "x"}}]}]}])",
            R"($.objects[0].overrides[0].components[0].fields.count: expected an integer, got the text "x")"},
        BrokenInstance{
            "override_reference_outside_the_file",
            R"([{"instance": "Hud", "overrides": [{"components": [
                            {"type": "Probe", "fields": {"target": {"object": "Nowhere"}}}]}]}])",
            R"($.objects[0].overrides[0].components[0].fields.target: no object at "Nowhere")"},
        BrokenInstance{
            "cycle", R"([{"instance": "Loop"}])",
            R"($.objects[0].instance: the template "Loop" failed: assets/templates/Loop.json: $.children[0].instance: the template "Loop2" failed: assets/templates/Loop2.json: $.children[0].instance: expected a template that does not hold an instance of itself, got "Loop")"},
        BrokenInstance{
            "broken_template", R"([{"instance": "Broken"}])",
            R"($.objects[0].instance: the template "Broken" failed: assets/templates/Broken.json: $.components[0].fields.speeed: unknown field "speeed" of Probe)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstanceTest, AVariantIsTheOtherTemplateWithItsOverridesUnderItsOwnFilesName) {
    // A variant in a folder of its own keeps the base's name, as a scene's own soldiers do.
    assets.templ("quiet/Hud", R"({"instance": "Hud", "overrides": [
        {"object": "Panel/Label", "components": [{"type": "Text", "fields": {"text": "Hush"}}]}]})");
    world.set_scene_source(std::make_unique<AssetLibrary>(assets.root()));
    // The name carries the folder, but the root is called after the last part alone, so the clone
    // is "Hud(Clone)". "quiet/Hud" and "Hud" count as different templates, so this is not a cycle.
    GameObject* made = world.instantiate("quiet/Hud");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Hud(Clone)");
    GameObject* label = made->find_child("Panel")->find_child("Label");
    EXPECT_EQ(label->get_component<Text>()->text, "Hush");
    // The base's own references still point inside the new tree.
    EXPECT_EQ(made->get_component<Probe>()->target.get(), made->find_child("Panel"));
    EXPECT_EQ(label->get_component<Probe>()->target.get(), made);
    // The variant sets no tag, so the base's value comes through.
    EXPECT_EQ(made->tag(), "HUD");
}

// A scene may rename an instance, as "Second" above does, but the root of a template file must
// match the file's name even when it is an instance.
TEST_F(InstanceTest, AVariantMustKeepItsFilesNameAndCannotBeOfItself) {
    assets.templ("Renamed", R"({"instance": "Hud", "name": "Other"})");
    assets.templ("Itself", R"({"instance": "Itself"})");
    AssetLibrary library(assets.root());
    // Building through the library returns the errors directly, where world.instantiate gives only
    // a null pointer and log lines.
    const auto renamed = library.build_template(world, "Renamed");
    EXPECT_TRUE(renamed.roots.empty());
    EXPECT_EQ(first_error(renamed),
              R"(assets/templates/Renamed.json: $.name: expected the template's file name )"
              R"("Renamed", got "Other")");
    // The cycle is found at the root of the first file, so the path is just "$.instance" with no
    // chain of failed templates before it.
    const auto itself = library.build_template(world, "Itself");
    EXPECT_TRUE(itself.roots.empty());
    EXPECT_EQ(first_error(itself),
              R"(assets/templates/Itself.json: $.instance: expected a template that does not )"
              R"(hold an instance of itself, got "Itself")");
}

}  // namespace
}  // namespace lf::test
