// Renderers: shared materials and per-renderer instances, numbered slots, scrolling texture
// offsets, line points in local and world space, scene loading and the overlay draw list.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/scene/asset_library.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Builds renderers in a test world and checks what they draw. A MeshRenderer slot holds a shared
// material and, once material() has been called on it, a copy of its own; drawn_material() gives
// the one in effect. Line points are read back through world_position(), scene records go through
// build_scene_json() and are adopted into the world when a test looks objects up by name, and the
// overlay test calls Overlay::run() and reads the list it returns. The helper below compares
// vectors part by part within 1e-4, since points that were turned and scaled do not come out
// exact.
void expect_near(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Parts of 0, 0.5 and 1 are exact in a float, so these colours can be compared with EXPECT_EQ.
const Color red{1, 0, 0, 1};
const Color grey{0.5f, 0.5f, 0.5f, 1};

class RendererTest : public WorldTest {
  protected:
    // A renderer fresh from here already has slot 0: several tests write to it without calling
    // set_material_count first.
    MeshRenderer& renderer(const char* name) {
        return world.create_object(name).add_component<MeshRenderer>();
    }
};

TEST_F(RendererTest, WritingOneRenderersMaterialChangesNeitherTheSharedOneNorOtherRenderers) {
    auto body = std::make_shared<Material>();
    body->name = "Body";
    body->color = grey;
    MeshRenderer& first = renderer("First");
    MeshRenderer& second = renderer("Second");
    // Both slots point at the same Material object, so a stray write through either renderer would
    // show in body and in the other one.
    first.set_shared_material(0, body);
    second.set_shared_material(0, body);

    // The first call to material(0) copies body, so the copy starts grey with body's name, and
    // only then turns red. A new copy on the second call would lose the red again.
    first.material(0).color = red;
    first.material(0).main_texture = {"uniform_2"};  // the same copy the second time

    EXPECT_EQ(first.drawn_material(0).color, red);
    EXPECT_EQ(first.drawn_material(0).main_texture.name, "uniform_2");
    // The copy takes the shared material's name with " (Instance)" added.
    EXPECT_EQ(first.drawn_material(0).name, "Body (Instance)");
    // shared_material(0) goes on giving body, even while the renderer draws its own copy.
    EXPECT_EQ(first.shared_material(0).color, grey);
    EXPECT_EQ(second.drawn_material(0).color, grey);
    EXPECT_EQ(body->color, grey);
    EXPECT_TRUE(body->main_texture.empty());

    // A write to the shared material reaches every renderer that has no copy of its own.
    second.shared_material(0).color = Color{0, 0, 1, 1};
    EXPECT_EQ(second.drawn_material(0).color, (Color{0, 0, 1, 1}));
    // body is blue by now, but a copy does not follow its source after it is made, so the first
    // renderer stays red.
    EXPECT_EQ(first.drawn_material(0).color, red);

    // Handing the slot a shared material again drops the copy.
    first.set_shared_material(0, body);
    EXPECT_FALSE(first.has_own_material(0));
    // Blue is what body holds since the write through the second renderer: neither the red of the
    // dropped copy nor the grey that body began with.
    EXPECT_EQ(first.drawn_material(0).color, (Color{0, 0, 1, 1}));
}

// Five slots start with the texture "base" and three of them get a copy of their own. The written
// slots are not neighbours, so a copy landing in the wrong slot, or in all of them, would show in
// the table of drawn names.
TEST_F(RendererTest, SlotsAreNumberedAndOnlyTheWrittenSlotChanges) {
    MeshRenderer& model = renderer("Terrorist");
    model.set_material_count(5);
    for (std::size_t i = 0; i < 5; ++i) model.shared_material(i).main_texture = {"base"};

    model.material(0).main_texture = {"uniform"};
    model.material(3).main_texture = {"helmet"};
    model.material(4).main_texture = {"face"};

    // Slots 1 and 2 never had material() called on them, so they still draw their shared "base".
    const char* drawn[] = {"uniform", "base", "base", "helmet", "face"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.drawn_material(i).main_texture.name, drawn[i]);
        // The shared side stays "base" in all five slots, the three written ones included.
        EXPECT_EQ(model.shared_material(i).main_texture.name, "base");
    }
    // With five slots the last index is 4. Asking for slot 5 throws; it does not add a slot.
    EXPECT_THROW(model.material(5), std::out_of_range);
    EXPECT_THROW(model.shared_material(5), std::out_of_range);
    // A null material is refused when it is set, so a slot cannot be emptied this way and fail
    // later when it is drawn.
    EXPECT_THROW(model.set_shared_material(0, nullptr), std::invalid_argument);
}

// Scrolls its renderer's own material the way an animated arrow does.
struct Scroller : Behaviour {
    // Texture offset per second of world time: -0.5 gives an offset of -0.5 after one second and
    // -1 after two.
    float speed = -0.5f;
    // The offset is worked out from the total world time, not added up frame by frame, so the
    // number of frames does not change the result. It calls material(0) on every update and relies
    // on getting the same copy back. The object must carry a MeshRenderer, as the pointer is used
    // unchecked.
    void update() override {
        auto& material = game_object().get_component<MeshRenderer>()->material(0);
        material.main_texture_offset = {static_cast<float>(world().time()) * speed, 0.0f};
    }
};

TEST_F(RendererTest, AScrolledTextureOffsetStaysOnTheRenderersOwnMaterial) {
    MeshRenderer& arrow = renderer("Arrow");
    // The scale is set on the shared material before the first update makes the copy, so the copy
    // has to bring it along.
    arrow.shared_material(0).main_texture_scale = {2, 1};
    arrow.game_object().add_component<Scroller>();
    run_for(1.0);
    // One second at -0.5 per second. The tolerance allows for a world time that is not exactly 1
    // after stepping through frames.
    EXPECT_NEAR(arrow.drawn_material(0).main_texture_offset.x, -0.5f, 1e-4f);
    EXPECT_EQ(arrow.drawn_material(0).main_texture_offset.y, 0.0f);
    EXPECT_EQ(arrow.drawn_material(0).main_texture_scale, glm::vec2(2, 1)) << "copied once";
    EXPECT_EQ(arrow.shared_material(0).main_texture_offset, glm::vec2(0));
    run_for(1.0);
    // Two seconds in all give -1. The offset is kept as it is and not wrapped into 0 to 1, which
    // would give 0 here.
    EXPECT_NEAR(arrow.drawn_material(0).main_texture_offset.x, -1.0f, 1e-4f);
}

TEST_F(RendererTest, LinePointsInLocalSpaceFollowTheObjectAndWorldPointsStay) {
    GameObject& parent = world.create_object("Gunman");
    parent.transform().local_position = {0, 1, 0};
    GameObject& laser = world.create_object("Laser", &parent);
    laser.transform().local_position = {1, 0, 0};
    laser.transform().set_local_euler_angles({0, 90, 0});  // forward is +x
    laser.transform().local_scale = {2, 2, 2};
    LineRenderer& line = laser.add_component<LineRenderer>();
    // Only point 1 is set. A new line already has two points, and point 0 is expected to be at
    // zero.
    line.set_position(1, {0, 0, 5});

    struct Case {
        bool world_space;
        glm::vec3 first, second;
    };
    // In local space point 0 lands on the laser itself: the parent's (0, 1, 0) plus (1, 0, 0) is
    // (1, 1, 0). Point 1 is scaled from (0, 0, 5) to (0, 0, 10), turned to (10, 0, 0) and moved to
    // (11, 1, 0). In world space both points come back as stored.
    for (const Case& c : {Case{false, {1, 1, 0}, {11, 1, 0}}, Case{true, {0, 0, 0}, {0, 0, 5}}}) {
        SCOPED_TRACE(c.world_space);
        line.use_world_space = c.world_space;
        expect_near(line.world_position(0), c.first);
        expect_near(line.world_position(1), c.second);
    }

    line.use_world_space = false;
    // Raising the parent from 1 to 3 takes point 1 from (11, 1, 0) to (11, 3, 0). Nothing is
    // called on the line in between, so world_position has to work from the transforms as they are
    // now.
    parent.transform().local_position = {0, 3, 0};
    expect_near(line.world_position(1), {11, 3, 0});
    EXPECT_EQ(line.position(1), glm::vec3(0, 0, 5)) << "the stored point is unchanged";

    EXPECT_EQ(line.position_count(), 2u);
    // Points 0 and 1 exist, so index 2 throws. Only set_position_count makes the line longer, and
    // the point it adds starts at zero.
    EXPECT_THROW(line.set_position(2, {}), std::out_of_range);
    line.set_position_count(3);
    EXPECT_EQ(line.position(2), glm::vec3(0));
}

TEST_F(RendererTest, RenderersAndCamerasLoadFromAScene) {
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
            "field_of_view": 50, "far_clip_plane": 600,
            "target_texture": {"name": "MiniMap", "width": 128, "height": 64}}}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "enabled": false, "fields": {
            "primitive": "cube",
            "materials": [{"color": [1, 0, 0, 1]},
                          {"main_texture": {"texture": "arrow"}, "main_texture_offset": [0.25, 0],
                           "shader": "Unlit/Texture"}]}}]},
        {"name": "Beam", "components": [{"type": "LineRenderer", "fields": {
            "use_world_space": false, "positions": [[0, 0, 0], [0, 0, 3], [1, 0, 3]],
            "start_width": 0.03, "end_color": [0, 1, 0, 1],
            "materials": [{"shader": "Particles/Additive"}]}}]}]})");
    // The textures named here need no asset library to load, so null will do. The built objects
    // are not in the world yet.
    auto built = build_scene_json(world, doc, "render.json", nullptr);
    ASSERT_TRUE(built.errors.empty()) << ::testing::PrintToString(built.errors);
    // The roots are handed over to the world here; object() can find them by name only after this.
    for (auto& root : built.roots) world.adopt(std::move(root));

    const Camera& eye = *object("Eye").get_component<Camera>();
    EXPECT_EQ(eye.field_of_view, 50.0f);
    EXPECT_EQ(eye.far_clip_plane, 600.0f);
    EXPECT_EQ(eye.target_texture, (RenderTexture{"MiniMap", 128, 64}));

    const MeshRenderer& box = *object("Box").get_component<MeshRenderer>();
    // "enabled" stands beside "type" in the component's record, not among its fields.
    EXPECT_FALSE(box.enabled());
    EXPECT_EQ(box.primitive, Primitive::cube);
    ASSERT_EQ(box.material_count(), 2u);
    EXPECT_EQ(box.shared_material(0).color, red);
    EXPECT_EQ(box.shared_material(1).main_texture.name, "arrow");
    EXPECT_EQ(box.shared_material(1).main_texture_offset, glm::vec2(0.25f, 0));
    EXPECT_EQ(box.shared_material(1).shader, "Unlit/Texture");
    // The first material names no shader, so this is the default one.
    EXPECT_EQ(box.shared_material(0).shader, "Standard");

    const LineRenderer& beam = *object("Beam").get_component<LineRenderer>();
    EXPECT_FALSE(beam.use_world_space);
    EXPECT_EQ(beam.position_count(), 3u);
    EXPECT_EQ(beam.start_width, 0.03f);
    // The scene gives a start width only; the end width keeps its default of 1 and does not follow
    // the start.
    EXPECT_EQ(beam.end_width, 1.0f);
    EXPECT_EQ(beam.end_color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(beam.shared_material(0).shader, "Particles/Additive");
}

// Saves a renderer whose look sits in its own copy, puts the saved fields into a new scene record
// and builds that. What was a copy comes back as the shared material of the loaded renderer, since
// the file holds only what is drawn.
TEST_F(RendererTest, ASavedRendererLoadsAgainWithWhatItDraws) {
    MeshRenderer& model = renderer("Model");
    model.primitive = Primitive::capsule;
    model.material(0).main_texture = {"face_3"};
    const TypeInfo* info = world.types().find("MeshRenderer");
    ASSERT_NE(info, nullptr);
    nlohmann::json saved = nlohmann::json::object();
    // save_fields fills the record it is given, so saved is made an empty object first.
    info->save_fields(model, saved);
    EXPECT_EQ(saved["primitive"], "capsule");
    EXPECT_EQ(saved["materials"][0]["main_texture"], (nlohmann::json{{"texture", "face_3"}}));

    // The nested braces follow the JSON library's rule: a list of pairs that each begin with a
    // string becomes an object, and one more pair of braces around it makes an array of one.
    nlohmann::json doc = {
        {"objects",
         {{{"name", "Again"}, {"components", {{{"type", "MeshRenderer"}, {"fields", saved}}}}}}}};
    auto built = build_scene_json(world, doc, "again.json", nullptr);
    ASSERT_TRUE(built.errors.empty()) << ::testing::PrintToString(built.errors);
    // These roots are never adopted. They belong to built, and the reference holds for as long as
    // built does.
    const auto& again = *built.roots[0]->get_component<MeshRenderer>();
    EXPECT_EQ(again.shared_material(0).main_texture.name, "face_3");
    EXPECT_EQ(again.primitive, Primitive::capsule);
}

TEST_F(RendererTest, BadRenderFieldsAreReportedWithTheirPlace) {
    struct Case {
        const char* fields;
        const char* error_end;
    };
    // Each case has a single mistake: a word outside the allowed set, a texture name that climbs
    // out of its folder, a record with the wrong key, and a misspelt field, which is an error and
    // not skipped.
    const Case cases[] = {
        {R"({"primitive": "cone"})",
         "components[0].fields.primitive: expected one of \"none\", "
         "\"cube\", \"sphere\", \"capsule\", \"cylinder\", \"plane\", "
         "\"quad\", got the text \"cone\""},
        {R"({"materials": [{"main_texture": "../secret"}]})",
         "fields.materials[0].main_texture: expected a texture name of letters, digits, '_', '-', "
         "' ', '.' and '/' between parts, got \"../secret\""},
        {R"({"materials": [{"main_texture": {"sprite": "x"}}]})",
         "fields.materials[0].main_texture: expected {\"texture\": \"name\"}, got a record"},
        {R"({"materials": [{"colour": [1, 1, 1, 1]}]})",
         "fields.materials[0].colour: unknown field \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        nlohmann::json doc = {
            {"objects",
             {{{"name", "Box"},
               {"components",
                {{{"type", "MeshRenderer"}, {"fields", nlohmann::json::parse(c.fields)}}}}}}}};
        const auto built = build_scene_json(world, doc, "bad.json", nullptr);
        ASSERT_EQ(built.errors.size(), 1u) << ::testing::PrintToString(built.errors);
        // Only the end is compared, which leaves the first part of the message out of the table.
        EXPECT_TRUE(built.errors[0].ends_with(c.error_end)) << built.errors[0];
    }
}

// Draws a picture through a material in the overlay pass, as a mini-map does.
struct MiniMap : Behaviour {
    // Passed by pointer on each pass, so a change made between two passes shows in the next one.
    Material look;
    void awake() override { look.main_texture = {"frame"}; }
    void on_overlay() override {
        world().service<Overlay>().draw_texture({40, 60, 128, 128}, "MiniMapTexture", &look);
    }
};

TEST_F(RendererTest, TheOverlayListHoldsWhatTheLatestPassDrew) {
    MiniMap& map = world.create_object("Map").add_component<MiniMap>();
    Overlay& overlay = world.service<Overlay>();
    run_frames(1);  // the pass runs behaviours that have started
    // run() carries out a pass itself and returns its list, so one behaviour drawing one texture
    // gives one entry.
    ASSERT_EQ(overlay.run().size(), 1u);
    map.look.color = red;
    // Read this reference before the next run(), which starts the list afresh.
    const auto& draws = overlay.run();
    ASSERT_EQ(draws.size(), 1u) << "each pass starts a fresh list";
    EXPECT_EQ(draws[0].rect, (ScreenRect{40, 60, 128, 128}));
    EXPECT_EQ(draws[0].texture, "MiniMapTexture");
    // The material is optional in a draw; it is set here because on_overlay passed one.
    ASSERT_TRUE(draws[0].material.has_value());
    EXPECT_EQ(draws[0].material->color, red);
    EXPECT_EQ(draws[0].material->main_texture.name, "frame");

    // A disabled behaviour is left out of the pass, and nothing stays over from the pass before.
    map.set_enabled(false);
    EXPECT_TRUE(overlay.run().empty());
}

}  // namespace
}  // namespace lf::test
