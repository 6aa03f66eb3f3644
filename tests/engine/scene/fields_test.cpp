// A clean scene with a field of every kind: it loads into the test probe, saves back to the same
// values, reads and writes field by field as the scenario runner does, and is edited live and
// written back out as the debug console does.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/asset_library.h"
#include "engine/scene/field_edit.h"
#include "tests/engine/scene/probe_types.h"
#include "tests/engine/scene/temp_assets.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Written as save_fields writes them, so that the saved record can be compared whole.
const nlohmann::json probe_fields = nlohmann::json::parse(R"({
    "flag": true, "count": -7, "speed": 2.5, "label": "wire \"red\"",
    "size": [0.5, 4], "offset": [1, -2, 0.25], "tint": [1, 0.5, 0.25, 0.75], "extra": "bomb",
    "target": {"object": "Canvas/Panel"},
    "caption": {"object": "Canvas/Title", "component": "Text"},
    "spawn": {"template": "scene_marker"}, "icon": {"sprite": "icons/bomb"}, "sound": {"clip": "beep"},
    "steps": [0, 1],
    "screens": [{"object": "Canvas/Panel"}, {"object": "/Canvas/Title"}, null],
    "limbs": [{"label": "left", "leg": {"count": 2, "weights": [0.5, 1.5], "anchor": {"object": "Holder"}}}],
    "main_leg": {"count": 1, "weights": [], "anchor": null}
})");

// Opens a scene where Holder's probe has every field filled, and keeps that probe and the type's
// description for the tests to read, write and save through.
class FieldsTest : public WorldTest {
  protected:
    void SetUp() override {
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"name": "Canvas", "children": [
                {"name": "Panel", "active": false},
                {"name": "Title", "components": [{"type": "Text", "fields": {"text": "Last Fuse"}}]}]},
            {"name": "Holder", "tag": "Player", "layer": 5,
             "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
             "components": [{"type": "Probe", "enabled": false}]}]})");
        // The field record is put in after parsing, so the tests can compare against the very
        // values the file was given. Index 1 is Holder.
        scene["objects"][1]["components"][0]["fields"] = probe_fields;
        assets.scene("round_trip", scene.dump());
        assets.templ("scene_marker", R"({"components": [{"type": "Text"}]})");
        world.set_scene_source(std::make_unique<AssetLibrary>(assets.root()));
        // Types, template and library must all be in place before open(), as the scene uses each
        // of them.
        register_probe_types(world.types());
        open("round_trip");
        // The world owns the probe. A test that opens another scene must look its probe up again
        // and not use this pointer.
        probe = object("Holder").get_component<Probe>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use probe and
        // info without checking them.
        ASSERT_NE(probe, nullptr);
        info = world.types().find("Probe");
        ASSERT_NE(info, nullptr);
    }

    // Stands in for a file loader when a single field is written: "scenario" heads the error
    // messages, object paths are looked up in the running world, and scene_marker is the only
    // template that counts as existing. Errors gather in the context, so the table tests take a
    // new one for each row.
    LoadContext writer() {
        return LoadContext(
            "scenario", world.types(),
            [this](std::string_view path) { return objects_at(world.roots(), path); },
            [](std::string_view name) { return name == "scene_marker"; });
    }

    TempAssets assets;
    Probe* probe = nullptr;
    const TypeInfo* info = nullptr;
};

TEST_F(FieldsTest, EveryKindOfFieldLoads) {
    const Probe& p = *probe;
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -7);
    EXPECT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "wire \"red\"");
    EXPECT_EQ(p.size, glm::vec2(0.5f, 4.0f));
    EXPECT_EQ(p.offset, glm::vec3(1.0f, -2.0f, 0.25f));
    EXPECT_EQ(p.tint, (Color{1.0f, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(p.extra, Value(std::string("bomb")));
    // Compares addresses: the path in the file has become a reference to the object itself.
    EXPECT_EQ(p.target.get(), &object("Canvas/Panel"));
    EXPECT_EQ(p.caption.get(), object("Canvas/Title").get_component<Text>());
    EXPECT_EQ(p.spawn.name, "scene_marker");
    EXPECT_EQ(p.icon.name, "icons/bomb");
    EXPECT_EQ(p.sound.name, "beep");
    EXPECT_EQ(p.steps, (std::vector<int>{0, 1}));
    ASSERT_EQ(p.screens.size(), 3u);
    EXPECT_EQ(p.screens[0].get(), &object("Canvas/Panel"));
    // The file writes this path with a leading '/', and it leads to the same object as the path
    // without one.
    EXPECT_EQ(p.screens[1].get(), &object("Canvas/Title"));
    // A null in a list keeps its place as an unassigned reference, so the list still has three
    // entries.
    EXPECT_FALSE(p.screens[2].assigned());
    ASSERT_EQ(p.limbs.size(), 1u);
    EXPECT_EQ(p.limbs[0].label, "left");
    EXPECT_EQ(p.limbs[0].leg.count, 2);
    EXPECT_EQ(p.limbs[0].leg.weights, (std::vector<float>{0.5f, 1.5f}));
    // The probe sits on Holder and refers to Holder, so a reference may lead back to the object it
    // is written on.
    EXPECT_EQ(p.limbs[0].leg.anchor.get(), &object("Holder"));
    EXPECT_EQ(p.main_leg.count, 1);
    EXPECT_FALSE(p.main_leg.anchor.assigned());
    EXPECT_FALSE(p.enabled());
}

TEST_F(FieldsTest, TheObjectRecordLoads) {
    const GameObject& holder = object("Holder");
    EXPECT_EQ(holder.tag(), "Player");
    EXPECT_EQ(holder.layer(), 5);
    EXPECT_EQ(holder.transform().local_position, glm::vec3(1, 2, 3));
    EXPECT_EQ(holder.transform().local_scale, glm::vec3(2, 2, 2));
    // A turn of 90 degrees about y takes forward, (0, 0, 1), to (1, 0, 0). The tolerance is for
    // the rounding in the rotation.
    const glm::vec3 turned = holder.transform().local_rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    EXPECT_FALSE(object("Canvas/Panel").active_self());
}

TEST_F(FieldsTest, SavedFieldsAreTheLoadedOnesAndLoadAgain) {
    nlohmann::json saved = nlohmann::json::object();
    // Fills the record it is given, which therefore starts as an empty object.
    info->save_fields(*probe, saved);
    nlohmann::json expected = probe_fields;
    expected["screens"][1] = {{"object", "Canvas/Title"}};  // saved without the leading '/'
    EXPECT_EQ(saved, expected) << saved.dump(2);

    // Events and class-wide fields stay out of a saved record: it loads again cleanly.
    auto again = nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Panel"}, {"name": "Title", "components": [{"type": "Text"}]}]},
        {"name": "Holder", "components": [{"type": "Probe"}]}]})");
    // The new scene holds the objects that the saved references name, Title's Text included;
    // without them the references would be reported as errors.
    again["objects"][1]["components"][0]["fields"] = saved;
    // The cast holds because SetUp gave the world an AssetLibrary. It is passed on because the
    // saved fields name a template.
    const auto* library = static_cast<const AssetLibrary*>(world.scene_source());
    const auto built = build_scene_json(world, again, "again.json", library);
    EXPECT_TRUE(built.errors.empty()) << ::testing::PrintToString(built.errors);
}

// A reference to one of several components keeps naming that one after a save.
TEST_F(FieldsTest, ASavedComponentReferenceNamesItsType) {
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Sign", "components": [{"type": "Image"}, {"type": "Text", "fields": {"text": "exit"}}]},
        {"name": "Holder", "components": [{"type": "Probe", "fields": {"caption": {"object": "Sign"}}}]}]})");
    // Nothing in this scene names a template, so it builds without a library.
    auto built = build_scene_json(world, doc, "sign.json", nullptr);
    ASSERT_TRUE(built.errors.empty()) << ::testing::PrintToString(built.errors);
    world.adopt(std::move(built.roots[0]));
    world.adopt(std::move(built.roots[1]));
    // The world already has a Holder from SetUp, so looking it up by name would be ambiguous. The
    // last root is the one just adopted.
    Probe& holder = *world.roots().back()->get_component<Probe>();
    nlohmann::json saved = nlohmann::json::object();
    info->save_fields(holder, saved);
    // The file gave only the object. The field takes a Text, so that is the component it found
    // beside the Image, and the save writes the type down.
    EXPECT_EQ(saved["caption"], (nlohmann::json{{"object", "Sign"}, {"component", "Text"}}));
}

// A field and the text that read_field is expected to give for it.
struct Shown {
    const char* field;
    const char* text;
};

TEST_F(FieldsTest, FieldsReadAsText) {
    // Strings keep their JSON quotes, while template and sprite names come bare. A reference to an
    // object reads as whether that object is active, one to a Text as its text, and an unset one
    // as "none". So screens gives false for the inactive Panel, true for Title and none for the
    // null. Keys in a record come in alphabetical order, whatever order the file had.
    const std::vector<Shown> table = {
        {"flag", "true"},
        {"count", "-7"},
        {"speed", "2.5"},
        {"label", R"("wire \"red\"")"},
        {"size", "[0.5,4]"},
        {"offset", "[1,-2,0.25]"},
        {"tint", "[1,0.5,0.25,0.75]"},
        {"extra", R"("bomb")"},
        {"target", "false"},  // Canvas/Panel is inactive
        {"caption", R"("Last Fuse")"},
        {"spawn", "scene_marker"},
        {"icon", "icons/bomb"},
        {"steps", "[0,1]"},
        {"screens", "[false,true,none]"},
        {"main_leg", R"({"anchor":"none","count":1,"weights":[]})"},
        {"changed", "0"},
        {"shared_count", "3"},
    };
    for (const auto& row : table) {
        // The expected text is wrapped in an optional because read_field gives an empty one for a
        // field it cannot read, which differs from an empty text.
        EXPECT_EQ(info->read_field(probe, row.field), std::optional<std::string>(row.text))
            << row.field;
    }
}

TEST_F(FieldsTest, ReadsFollowTheWorld) {
    // The reference is not touched; the text changes because the object it leads to is looked at
    // on each read.
    object("Canvas/Panel").set_active(true);
    EXPECT_EQ(info->read_field(probe, "target"), "true");
    object("Canvas").set_active(false);
    EXPECT_EQ(info->read_field(probe, "target"), "false")
        << "active in the hierarchy, not its own flag";
    world.destroy(object("Canvas/Title"));
    // The destroyed object is gone after a frame has run. The reference then reads "destroyed",
    // which tells it apart from "none", one that was never set.
    run_frames(1);
    EXPECT_EQ(info->read_field(probe, "caption"), "destroyed");
}

TEST_F(FieldsTest, ClassWideFieldsNeedNoInstance) {
    // shared_count belongs to the class, so it can be read without an instance. count belongs to
    // each probe and gives nothing here, just as an unknown name does.
    EXPECT_EQ(info->read_field(nullptr, "shared_count"), "3");
    EXPECT_EQ(info->read_field(nullptr, "count"), std::nullopt);
    EXPECT_EQ(info->read_field(probe, "no_such"), std::nullopt);

    LoadContext ctx = writer();
    EXPECT_TRUE(info->write_field(nullptr, "shared_count", 5, ctx));
    EXPECT_EQ(Probe::shared_count, 5);
    // Written without an instance and read back through one: both reach the same value.
    EXPECT_EQ(info->read_field(probe, "shared_count"), "5");
    // False means there was no field to write to. No error is added to the context for it, so a
    // caller has to look at the result as well.
    EXPECT_FALSE(info->write_field(nullptr, "count", 5, ctx));
    EXPECT_TRUE(ctx.errors().empty());
}

// One write: the field, the value as JSON text, and what read_field should give afterwards.
struct Written {
    const char* field;
    const char* value;  // JSON
    const char* shown;
};

TEST_F(FieldsTest, WritesReadBack) {
    // The rows run in order on the same probe, so each write to extra replaces a value of another
    // kind. The screens row mixes the two ways of naming an object, a record and a bare path;
    // Title is active and Panel is not, hence true and false.
    const std::vector<Written> table = {
        {"count", "12", "12"},
        {"speed", "3", "3"},
        {"extra", "3", "3"},
        {"extra", "0.5", "0.5"},
        {"extra", "true", "true"},
        {"extra", R"("x")", R"("x")"},
        {"extra", "null", "none"},
        {"target", R"({"object": "Canvas/Title"})", "true"},
        {"caption", "null", "none"},
        {"screens", R"([{"object": "Canvas/Title"}, "Canvas/Panel"])", "[true,false]"},
        {"spawn", R"({"template": "scene_marker"})", "scene_marker"},
        {"limbs", "[]", "[]"},
    };
    for (const auto& row : table) {
        LoadContext ctx = writer();
        EXPECT_TRUE(info->write_field(probe, row.field, nlohmann::json::parse(row.value), ctx))
            << row.field;
        EXPECT_TRUE(ctx.errors().empty()) << ::testing::PrintToString(ctx.errors());
        EXPECT_EQ(info->read_field(probe, row.field), std::optional<std::string>(row.shown))
            << row.field;
    }
    // "true" says only that the target is some active object, so the address is checked as well.
    EXPECT_EQ(probe->target.get(), &object("Canvas/Title"));
}

// A write that fails part-way must not leave half a list behind.
TEST_F(FieldsTest, AFailedWriteLeavesTheFieldAsItWas) {
    // The last column is the old value here, since no write may change anything. In the first row
    // 5 is fine and "six" is not, and steps must stay [0,1] and not become [5] or [5,7]. The limbs
    // row fails two levels down, and the whole old list survives.
    const std::vector<Written> table = {
        {"steps", R"([5, "six", 7])", "[0,1]"},
        {"screens", R"([{"object": "Canvas/Title"}, {"object": "Nowhere"}])", "[false,true,none]"},
        {"limbs", R"([{"label": "right", "leg": {"count": "two"}}])",
         R"([{"label":"left","leg":{"anchor":true,"count":2,"weights":[0.5,1.5]}}])"},
        {"spawn", R"({"template": "no_such"})", "scene_marker"},
    };
    for (const auto& row : table) {
        LoadContext ctx = writer();
        // True even though the value is refused: it means the field was found. Whether the value
        // was taken shows only in the context's errors.
        EXPECT_TRUE(info->write_field(probe, row.field, nlohmann::json::parse(row.value), ctx))
            << row.field;
        EXPECT_EQ(ctx.errors().size(), 1u) << row.field;
        EXPECT_EQ(info->read_field(probe, row.field), std::optional<std::string>(row.shown))
            << row.field;
    }
    LoadContext ctx = writer();
    info->write_field(probe, "screens", nlohmann::json::parse(R"([{"object": "Nowhere"}])"), ctx);
    // The message begins with the context's name, then gives the field and the index of the bad
    // entry.
    EXPECT_EQ(ctx.errors(),
              (std::vector<std::string>{R"(scenario: screens[0]: no object at "Nowhere")"}));
}

TEST(TemplateTest, AnInstanceIsNamedAfterTheTemplateFile) {
    auto world = make_test_world();
    GameObject* made = world->instantiate("test/scene_marker");
    // When nothing was made, the last log line is shown as the reason. The check for an empty log
    // comes first because back() needs at least one line.
    ASSERT_NE(made, nullptr) << (world->log().lines().empty() ? ""
                                                              : world->log().lines().back().text);
    // Only the last part of the template's path goes into the name, with "(Clone)" added.
    EXPECT_EQ(made->name(), "scene_marker(Clone)");
    ASSERT_NE(made->find_child("Label"), nullptr);
    EXPECT_EQ(made->find_child("Label")->get_component<Text>()->text, "marker");
}

// Live edits (the debug console's and the scenario's): a field edited in a running world ends as
// the loader would have read it from a file, and the world written out loads back the same.
TEST_F(FieldsTest, EditingEveryFieldEndsAsTheLoaderReadIt) {
    // This probe is made in code and never read from a file, so all it ends with comes from its
    // defaults and the edits.
    Probe& blank = world.create_object("Blank").add_component<Probe>();
    for (const auto& [field, value] : probe_fields.items()) {
        const auto problems = edit_field(world, blank, field, value);
        // front() is evaluated only when the check fails, so it is not called on an empty list.
        EXPECT_TRUE(problems.empty()) << field << ": " << problems.front();
    }
    EXPECT_EQ(fields_of(world, blank), fields_of(world, *probe));
}

TEST_F(FieldsTest, AValueTheLoaderWouldRefuseIsRefusedWithItsWords) {
    Probe& blank = world.create_object("Blank").add_component<Probe>();
    // Taken before the refused edits, to show at the end that count has kept its value.
    const nlohmann::json before = fields_of(world, blank);
    const auto wrong = edit_field(world, blank, "count", "seven");
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_NE(wrong[0].find("expected"), std::string::npos) << wrong[0];
    // Well formed, but no such object exists: the edit looks the path up at once and does not
    // store it for later.
    const auto dangling = edit_field(world, blank, "target", {{"object", "Canvas/Nowhere"}});
    EXPECT_FALSE(dangling.empty());
    const auto unknown = edit_field(world, blank, "colour", 1);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0], "Probe has no field colour");
    EXPECT_EQ(fields_of(world, blank)["count"], before["count"]);
}

TEST_F(FieldsTest, TheWorldWrittenOutLoadsBackIntoTheSameTree) {
    // Blank is not in the opened scene file, so it can come back only if the writer goes through
    // the objects of the running world.
    world.create_object("Blank").add_component<Probe>().count = 42;
    object("Holder").transform().local_position = {4.0f, 5.0f, 6.0f};
    const nlohmann::json written = scene_file_of(world);
    assets.scene("written", written.dump());
    // This replaces the opened scene, so from here on the checks find objects by path and leave
    // the fixture's probe pointer alone.
    open("written");
    EXPECT_EQ(scene_file_of(world), written);
    // Equal records alone would not show a value that the writer drops both times, so the loaded
    // objects are read directly too.
    EXPECT_EQ(object("Blank").get_component<Probe>()->count, 42);
    EXPECT_EQ(object("Holder").tag(), "Player");
    EXPECT_FALSE(object("Holder").get_component<Probe>()->enabled());
    EXPECT_FALSE(object("Canvas/Panel").active_self());
}

}  // namespace
}  // namespace lf::test
