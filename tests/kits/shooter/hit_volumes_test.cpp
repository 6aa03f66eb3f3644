// Hit volumes: the humanoid boxes sit on the drawn body in its poses; rays against the posed
// rifleman hit head and chest, pass a body turned sideways and one lying down; shots through a
// gap go on to the wall behind, shots on the body land on its hit zone, the dead take none, and a
// hostage stops a bullet without a collider of her own.
#include "kits/shooter/hit_volumes.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/collider.h"
#include "engine/render/model.h"
#include "kits/shooter/combat_events.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hit_scan.h"
#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

// The assets directory is found relative to the test data, two levels up, so these tests run on
// the shipped model itself and an edit to that model can fail them.
const std::filesystem::path shipped = std::filesystem::path(LASTFUSE_TEST_DATA) / "../../assets";

// Loads only the parts a test asks for: the vertex test needs everything, the ray tests just the
// skeleton. A failed load records the loader's message as a test failure and still returns null,
// because an ASSERT cannot be used in a function that returns a value. The caller has to stop on
// null itself.
std::shared_ptr<const ModelAsset> rifleman(ModelParts parts) {
    std::string error;
    auto made = ModelAsset::load(shipped / "models/rifleman.glb", "rifleman.glb", parts, error);
    EXPECT_TRUE(made) << error;
    return made;
}

// Sampling writes over a rest pose, so a null clip simply leaves the body at rest. A clip that is
// named must exist in the model, since the lookup's result is dereferenced at once.
Pose posed_at(const ModelAsset& model, const char* clip, float time) {
    Pose pose = rest_pose(model);
    if (clip) sample_clip(*model.find_clip(clip), time, pose);
    return pose;
}

// The axes form a rotation, so their transpose is their inverse and takes the offset from the
// box's centre into the box's own frame. There each coordinate is compared with the half size plus
// the margin, edges included: with a half size of 0.10 and a margin of 0.02, a local coordinate of
// -0.12 still counts as inside.
bool inside(const PosedBox& b, const glm::vec3& p, float margin) {
    const glm::vec3 local = glm::transpose(b.axes) * (p - b.center);
    return glm::all(glm::lessThanEqual(glm::abs(local), b.half + glm::vec3(margin)));
}

// Places each body vertex as the skin would and asks that it lie in a box belonging to its own
// bone. Boxes and vertices are both posed without a placement in the world, so they can be
// compared directly.
TEST(HitVolumesTest, HumanoidBoxesHoldTheDrawnBodyInEveryPose) {
    const auto model = rifleman(ModelParts::everything);
    ASSERT_TRUE(model);
    const std::vector<HitBox> boxes = humanoid_boxes();
    const ModelSkin& skin = model->skins.at(0);
    for (const auto& [clip, time] : {std::pair<const char*, float>{nullptr, 0.0f},
                                     {"aim", 0.5f},
                                     {"fire", 0.1f},
                                     {"run", 0.3f},
                                     {"die", 10.0f}}) {
        const Pose pose = posed_at(*model, clip, time);
        const auto posed = pose_boxes(*model, pose, glm::mat4(1.0f), boxes);
        ASSERT_EQ(posed.size(), boxes.size()) << "every box's bone is a joint of the skin";
        const auto joints = joint_matrices(skin, global_matrices(*model, pose));
        std::size_t body = 0, held = 0;
        for (const ModelMesh& mesh : model->meshes) {
            for (const ModelPrimitive& part : mesh.primitives) {
                const std::string& material =
                    model->materials.at(static_cast<std::size_t>(part.material)).name;
                // Parts drawn in the gun's materials are left out, since the boxes have to hold
                // the body and not what it carries.
                if (material.starts_with("gun_metal") || material.starts_with("stock")) continue;
                for (const ModelVertex& v : part.vertices) {
                    // Only the vertex's first joint is used, both to name its bone and to move it,
                    // with no blending of weights. A box rides on a single bone too, so vertex and
                    // box move rigidly together.
                    const std::size_t joint = v.joints[0];
                    const std::string& bone =
                        model->nodes[static_cast<std::size_t>(skin.joints[joint])].name;
                    const glm::vec3 at = glm::vec3(joints[joint] * glm::vec4(v.position, 1.0f));
                    ++body;
                    // One box is enough, and the loop stops there: a vertex inside two boxes of
                    // the same bone would otherwise be counted twice and could hide another that
                    // lies in none.
                    for (const PosedBox& b : posed) {
                        if (boxes[b.box].bone == bone && inside(b, at, 0.02f)) {
                            ++held;
                            break;
                        }
                    }
                }
            }
        }
        // Without this a model whose parts were all skipped would pass, as zero held equals zero
        // seen.
        ASSERT_GT(body, 100u);
        EXPECT_EQ(held, body) << (clip ? clip : "rest") << ": " << body - held
                              << " vertices outside their bone's boxes";
    }
}

// One ray and what it should strike. The yaw turns the body and never the ray, whose origin and
// direction are given in world space.
struct RayCase {
    const char* what;
    const char* clip;  // null: the rest pose
    float time;
    float yaw_degrees;  // the body turned about the vertical; 0 faces -z, toward the gun
    glm::vec3 origin;
    glm::vec3 direction;
    const char* bone;  // null: a miss; "": any bone
};

TEST(HitVolumesTest, RaysAgainstThePosedBody) {
    const auto model = rifleman(ModelParts::skeleton);
    ASSERT_TRUE(model);
    const std::vector<HitBox> boxes = humanoid_boxes();
    const glm::vec3 along{0.0f, 0.0f, 1.0f};
    // Most rays start at z = -5 and run along +z at a chosen height, so x is how far they pass to
    // the side of the body's middle. A turn of 90 degrees carries the body's +x side round to -z,
    // which is why the left upper arm is the first thing met there. The same turn makes the body
    // narrow across the ray, so x = 0.2 already misses at chest height.
    const RayCase cases[] = {
        {"at the face", nullptr, 0.0f, 180.0f, {0.0f, 1.72f, -5.0f}, along, "head"},
        {"at the chest", nullptr, 0.0f, 180.0f, {0.05f, 1.42f, -5.0f}, along, "chest"},
        {"at the belly", nullptr, 0.0f, 180.0f, {0.0f, 1.17f, -5.0f}, along, "spine"},
        {"at the face over the aimed gun",
         "aim",
         0.5f,
         180.0f,
         {0.0f, 1.72f, -5.0f},
         along,
         "head"},
        {"between the knees", nullptr, 0.0f, 180.0f, {0.0f, 0.35f, -5.0f}, along, nullptr},
        {"a hand's width past the chest",
         nullptr,
         0.0f,
         180.0f,
         {0.32f, 1.45f, -5.0f},
         along,
         nullptr},
        {"past the shoulder, turned sideways",
         nullptr,
         0.0f,
         90.0f,
         {0.2f, 1.42f, -5.0f},
         along,
         nullptr},
        {"on the shoulder, turned sideways",
         nullptr,
         0.0f,
         90.0f,
         {0.0f, 1.42f, -5.0f},
         along,
         "upper_arm.L"},
        {"over the fallen body", "die", 10.0f, 180.0f, {0.0f, 1.2f, -5.0f}, along, nullptr},
        {"down onto the fallen body", "die", 10.0f, 180.0f, {0.0f, 3.0f, 0.0f}, {0, -1, 0}, ""},
    };
    for (const RayCase& c : cases) {
        const glm::mat4 placed =
            glm::rotate(glm::mat4(1.0f), glm::radians(c.yaw_degrees), glm::vec3(0, 1, 0));
        const auto posed = pose_boxes(*model, posed_at(*model, c.clip, c.time), placed, boxes);
        // The reach of 20 is far more than the 5 units to the body, so a miss comes from the shape
        // of the boxes and not from the range.
        const auto hit = raycast_boxes(posed, c.origin, glm::normalize(c.direction), 20.0f);
        if (!c.bone) {
            // The message reads the hit's box only when the expectation fails, which is exactly
            // when there is a hit to read.
            EXPECT_FALSE(hit) << c.what << ": hit " << boxes[hit->box].bone;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        if (*c.bone) {
            EXPECT_EQ(boxes[hit->box].bone, c.bone) << c.what;
        }
        // The normal must belong to the face where the ray enters. A face on the far side has a
        // normal pointing along the ray, which would make this product positive.
        EXPECT_LT(glm::dot(hit->normal, c.direction), 0.0f) << c.what << ": faces the shooter";
    }
}

// The start is at the height where the ray at the face finds the head, but on the body's own axis,
// so it lies within the head's box. Leaving through the far side must not count as a hit either.
TEST(HitVolumesTest, ARayStartingInsideABoxDoesNotHitIt) {
    const auto model = rifleman(ModelParts::skeleton);
    const std::vector<HitBox> boxes = humanoid_boxes();
    const auto posed = pose_boxes(*model, rest_pose(*model), glm::mat4(1.0f), boxes);
    EXPECT_FALSE(raycast_boxes(posed, {0.0f, 1.72f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f));
}

// The wall stands behind the soldier on the line of fire, so a shot that slips past the drawn body
// has a known object to strike instead of vanishing.
class HitVolumesShotTest : public test::WorldTest {
  protected:
    // A rifleman 8 units down +z from the gun, facing it, with a wall 4 units behind him.
    void SetUp() override {
        soldier = world.instantiate("Rifleman", {0.0f, 0.0f, 8.0f},
                                    glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        ASSERT_NE(soldier, nullptr);
        wall = &world.create_object("Wall");
        // With its size of 10 by 4 by 0.2 the wall spans x from -5 to 5 and y from -1 to 3, and
        // its front is at z = 11.9. That covers the line of each shot fired in these tests.
        wall->transform().set_position({0.0f, 1.0f, 12.0f});
        wall->add_component<BoxCollider>().size = {10.0f, 4.0f, 0.2f};
        run_frames(3);
    }
    // The shot's event: what it struck and where.
    CombatEvent shoot(glm::vec3 from) {
        const std::vector<TemplateRef> none;
        HitScanShot shot{.origin = from, .direction = {0, 0, 1}, .impact_effects = none};
        hit_scan(shot);
        // Reads the record from its beginning and keeps the latest shot, so a test may fire
        // several times. Events of other kinds, such as a hit recorded for the same bullet, are
        // passed over. If no shot was recorded the caller gets a default event.
        CombatEvent last;
        for (const CombatEvent& e : world.service<CombatEvents>().since(0))
            if (e.kind == CombatEventKind::shot) last = e;
        return last;
    }
    // Health is kept on the Body object, while the hit volumes are on its sibling Mesh. The tests
    // compare values read before and after a shot.
    float health() {
        return world.find_path("Rifleman(Clone)/Body")->get_component<DamageHandler>()->health;
    }
    GameObject* soldier = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(HitVolumesShotTest, AShotThroughAGapHitsTheWallBehindAndOneOnTheBodyLandsOnItsZone) {
    const float full = health();
    // Inside the hit zone's box (0.8 across), outside the body: beside the ribs.
    EXPECT_EQ(shoot({0.34f, 1.45f, 0.0f}).struck.get(), wall);
    EXPECT_EQ(health(), full);
    // The same height as the belly ray above. The volumes on Mesh decide where the bullet lands,
    // yet the event names Body, the object that takes the damage.
    const CombatEvent landed = shoot({0.0f, 1.17f, 0.0f});
    EXPECT_EQ(landed.struck.get(), world.find_path("Rifleman(Clone)/Body"));
    EXPECT_EQ(landed.surface, HitSurface::body);
    EXPECT_LT(health(), full);
    // The soldier stands at z = 8 and his belly reaches 0.11 toward the gun, so the bullet should
    // end near z = 7.89.
    EXPECT_NEAR(landed.to.z, 8.0f - 0.11f, 0.05f) << "where the belly's front is, not the box's";
}

TEST_F(HitVolumesShotTest, ABoardTakesTheShotWithoutBleeding) {
    // Turning flesh off changes only the surface that is reported. The bullet still finds the same
    // volumes and the same health.
    world.find_path("Rifleman(Clone)/Mesh")->get_component<HitVolumes>()->flesh = false;
    const float full = health();
    EXPECT_EQ(shoot({0.0f, 1.17f, 0.0f}).surface, HitSurface::board);
    EXPECT_LT(health(), full) << "it still takes the shot's damage (a dummy falls to it)";
}

// This is the shot that lands on the belly in the test above, so only the disabled collider on
// Body can explain why it now reaches the wall.
TEST_F(HitVolumesShotTest, TheDeadTakeNoShots) {
    world.find_path("Rifleman(Clone)/Body")->get_component<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(shoot({0.0f, 1.17f, 0.0f}).struck.get(), wall);
}

TEST_F(HitVolumesShotTest, AHostageWithoutAColliderStopsABulletUnharmed) {
    GameObject& hostage = world.create_object("Hostage");
    // Three units to the side keeps the soldier out of the line of fire, and z = 9 is still in
    // front of the wall.
    hostage.transform().set_position({3.0f, 0.0f, 9.0f});
    GameObject& mesh = world.create_object("Mesh", &hostage);
    // The object stays inactive while it is put together, so that neither component starts before
    // the model's file name is set.
    mesh.set_active(false);
    mesh.add_component<Model>().file.name = "hostage_a";
    mesh.add_component<HitVolumes>();
    mesh.set_active(true);
    run_frames(1);
    const CombatEvent landed = shoot({3.0f, 1.4f, 0.0f});
    // There is no Body with a DamageHandler here, so the event names the object that carries the
    // volumes.
    EXPECT_EQ(landed.struck.get(), &mesh);
    EXPECT_EQ(landed.surface, HitSurface::body);
    EXPECT_NEAR(landed.to.z, 9.0f - 0.13f, 0.05f);
    for (const CombatEvent& e : world.service<CombatEvents>().since(0))
        EXPECT_NE(e.kind, CombatEventKind::hit) << "nothing to wound: no hit marker";
}

}  // namespace
}  // namespace lf::shooter
