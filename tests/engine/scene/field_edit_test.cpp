// Live edits and the scene written back: a field edited in a running world ends as the loader
// would have read it from a file, and the world written out loads back into the same tree.
#include "engine/scene/field_edit.h"

#include <gtest/gtest.h>

#include "engine/scene/asset_library.h"
#include "tests/engine/scene/probe_types.h"
#include "tests/engine/scene/temp_assets.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// A field of every kind the codecs know, references included.
const nlohmann::json probe_fields = nlohmann::json::parse(R"({
    "flag": true, "count": -7, "speed": 2.5, "label": "wire \"red\"",
    "size": [0.5, 4], "offset": [1, -2, 0.25], "tint": [1, 0.5, 0.25, 0.75], "extra": "bomb",
    "target": {"object": "Canvas/Panel"},
    "caption": {"object": "Canvas/Title", "component": "Text"},
    "spawn": {"template": "scene_marker"}, "icon": {"sprite": "icons/bomb"}, "sound": {"clip": "beep"},
    "steps": [0, 1],
    "screens": [{"object": "Canvas/Panel"}, {"object": "Canvas/Title"}, null],
    "limbs": [{"label": "left", "leg": {"count": 2, "weights": [0.5, 1.5], "anchor": {"object": "Holder"}}}],
    "main_leg": {"count": 1, "weights": [], "anchor": null}
})");

// Opens a scene with two probes: Holder has every field filled from the file and Blank has none,
// so a test can edit Blank and hold it against Holder.
class FieldEditTest : public WorldTest {
  protected:
    void SetUp() override {
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"name": "Canvas", "children": [
                {"name": "Panel", "active": false},
                {"name": "Title", "components": [{"type": "Text", "fields": {"text": "Last Fuse"}}]}]},
            {"name": "Holder", "tag": "Player", "layer": 5,
             "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
             "components": [{"type": "Probe", "enabled": false}]},
            {"name": "Blank", "components": [{"type": "Probe"}]}]})");
        // The same record serves as Holder's part of the file and as the list of edits, so the two
        // ways in start from equal values. Index 1 is Holder.
        scene["objects"][1]["components"][0]["fields"] = probe_fields;
        assets.scene("edits", scene.dump());
        assets.templ("scene_marker", R"({"components": [{"type": "Text"}]})");
        world.set_scene_source(std::make_unique<AssetLibrary>(assets.root()));
        // The loader has to know the Probe type, and the template its spawn field names has to
        // exist, before the scene opens.
        register_probe_types(world.types());
        open("edits");
    }

    // Looks the probe up anew on each call, so it gives the right one after another scene has been
    // opened.
    Probe& probe(const char* path) { return *object(path).get_component<Probe>(); }

    TempAssets assets;
};

TEST_F(FieldEditTest, EditingEveryFieldEndsAsTheLoaderReadIt) {
    Probe& blank = probe("Blank");
    for (const auto& [field, value] : probe_fields.items()) {
        const auto problems = edit_field(world, blank, field, value);
        // front() is reached only when the check fails, and then the list is not empty.
        EXPECT_TRUE(problems.empty()) << field << ": " << problems.front();
    }
    // Holder's probe is disabled and Blank's is not, yet the records match: whether a component is
    // enabled is not one of its fields.
    EXPECT_EQ(fields_of(world, blank), fields_of(world, probe("Holder")));
}

TEST_F(FieldEditTest, AValueTheLoaderWouldRefuseIsRefusedWithItsWords) {
    Probe& blank = probe("Blank");
    const nlohmann::json before = fields_of(world, blank);
    const auto wrong = edit_field(world, blank, "count", "seven");
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_NE(wrong[0].find("expected"), std::string::npos) << wrong[0];
    // The value has the right form but names no object. References are looked up during the edit,
    // so this fails at once.
    const auto dangling = edit_field(world, blank, "target", {{"object", "Canvas/Nowhere"}});
    EXPECT_FALSE(dangling.empty());
    const auto unknown = edit_field(world, blank, "colour", 1);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0], "Probe has no field colour");
    EXPECT_EQ(fields_of(world, blank)["count"], before["count"]);
}

TEST_F(FieldEditTest, TheWorldWrittenOutLoadsBackIntoTheSameTree) {
    // These two changes exist only in the running world, so a writer that copied the opened file
    // would be caught.
    probe("Blank").count = 42;
    object("Holder").transform().local_position = {4.0f, 5.0f, 6.0f};
    const nlohmann::json written = scene_file_of(world);
    assets.scene("written", written.dump());
    open("written");
    EXPECT_EQ(scene_file_of(world), written);
    EXPECT_EQ(probe("Blank").count, 42);
    // Had the writer left a value out, both records would lack it and still be equal. These checks
    // read the loaded tree itself.
    EXPECT_EQ(object("Holder").tag(), "Player");
    EXPECT_FALSE(probe("Holder").enabled());
    EXPECT_FALSE(object("Canvas/Panel").active_self());
}

}  // namespace
}  // namespace lf::test
