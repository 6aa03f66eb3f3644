/*
 * Checks what a hit-scan bullet does along its ray: whom it hurts, what it reports and where its
 * impact effect appears. Creating the bullet template is the shot, and its hit is settled during
 * creation, so most tests look at the results without running a frame. The fixture's player_hit
 * hook copies the state at the moment of a hit, which lets a test tell what happened before the
 * hook from what came after. The last test reaches the same hook through a turret that fires by
 * itself.
 */
#include "kits/shooter/hit_scan.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "kits/shooter/ai_turret.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/player_rig.h"
#include "kits/shooter/shooter.h"
#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

constexpr const char* impact_clone = "shooter_Impact(Clone)";

class HitScanTest : public test::WorldTest {
  protected:
    // Fires the test bullet (range 50, damage 5, one impact effect) from `from` along +z.
    void fire_bullet(glm::vec3 from) {
        // glm takes w first, so this is the identity rotation, which leaves the bullet facing +z.
        world.instantiate("test/shooter_Bullet", from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    void record_player_hits() {
        // The hook looks the player up by name and uses the result unchecked, so a test in which
        // it runs must have built the player rig.
        hooks().player_hit = [this](GameObject& hit, float player_damage) {
            const auto* health = world.find(player_name)->get_component<DamageHandler>();
            player_hits.push_back(
                {hit.name(), world.find(impact_clone) != nullptr, health->health, player_damage});
        };
    }
    // Health is the player's value at the moment of the call; the test compares it with the value
    // after the shot to prove the order.
    struct PlayerHit {
        std::string object;
        bool impact_there = false;
        float health = 0.0f;
        float player_damage = 0.0f;
    };
    std::vector<PlayerHit> player_hits;
};

TEST_F(HitScanTest, APlayerHitIsReportedBeforeTheDamageAndTheImpact) {
    record_player_hits();
    GameObject& rig = build_player_rig(world);
    rig.transform().set_position({0.0f, 1.0f, 10.0f});

    fire_bullet({0.0f, 1.0f, 0.0f});

    ASSERT_EQ(player_hits.size(), 1u);
    EXPECT_EQ(player_hits[0].object, player_name);  // the body; the trigger lets shots through
    EXPECT_FALSE(player_hits[0].impact_there);
    EXPECT_EQ(player_hits[0].health, PlayerRigSettings{}.max_health);
    EXPECT_EQ(player_hits[0].player_damage, 3.0f) << "the bullet's template leaves the default";
    // The bullet's own damage of 5 is what the handler loses; the 3 passed to the hook is a
    // separate figure and is not subtracted here.
    EXPECT_EQ(rig.get_component<DamageHandler>()->health, PlayerRigSettings{}.max_health - 5.0f);
    GameObject* impact = world.find(impact_clone);
    ASSERT_NE(impact, nullptr);
    // The ray starts at z = 0 and stops at the near side of the body, one radius before its centre
    // at z = 10.
    EXPECT_NEAR(impact->transform().position().z, 10.0f - PlayerRigSettings{}.body_radius, 1e-3f);
}

TEST_F(HitScanTest, OtherHitsDamageTheNearestHandlerUpwardsAndReportNothing) {
    record_player_hits();
    GameObject& soldier = world.create_object("Soldier");
    auto& health = soldier.add_component<DamageHandler>();
    GameObject& zone = world.create_object("HitZone", &soldier);
    zone.transform().set_position({0.0f, 0.0f, 6.0f});
    zone.add_component<BoxCollider>();

    fire_bullet({});

    EXPECT_TRUE(player_hits.empty());
    // The handler starts at its default of 100, and 100 - 5 = 95 shows that the hit on the child
    // zone climbed to its parent.
    EXPECT_EQ(health.health, 95.0f);
    GameObject* impact = world.find(impact_clone);
    ASSERT_NE(impact, nullptr);
    // The box is centred at z = 6 and reaches half a unit each way, so its near face is at 5.5.
    EXPECT_NEAR(impact->transform().position().z, 5.5f, 1e-3f);
    // It faces out of the face it hit, back toward the gun.
    EXPECT_NEAR(impact->transform().forward().z, -1.0f, 1e-4f);
}

// The vector is the centre of the target's box; the bullet always starts at the origin.
struct MissCase {
    const char* what;
    glm::vec3 box;
    bool trigger;
};

void PrintTo(const MissCase& c, std::ostream* out) {
    *out << c.what;
}

class MissTest : public HitScanTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissTest, ShotsThatHitNothingLeaveNothing) {
    GameObject& target = world.create_object("Target");
    target.transform().set_position(GetParam().box);
    // The handler is there so that a wrongly counted hit would show as lost health.
    target.add_component<DamageHandler>();
    target.add_component<BoxCollider>().is_trigger = GetParam().trigger;

    fire_bullet({});
    run_frames(1);

    EXPECT_EQ(target.get_component<DamageHandler>()->health, 100.0f);
    EXPECT_EQ(world.find(impact_clone), nullptr);
    EXPECT_EQ(world.find("shooter_Bullet(Clone)"), nullptr);  // the bullet itself is gone too
}

// Each target fails for one reason only: z = 60 is beyond the range of 50, x = 3 is clear of a box
// reaching half a unit, and the trigger lies squarely on the ray within range.
INSTANTIATE_TEST_SUITE_P(Misses, MissTest,
                         ::testing::Values(MissCase{"out of range", {0.0f, 0.0f, 60.0f}, false},
                                           MissCase{"beside the ray", {3.0f, 0.0f, 10.0f}, false},
                                           MissCase{"a trigger zone", {0.0f, 0.0f, 10.0f}, true}),
                         [](const auto& info) {
                             // "out of range" -> "OutOfRange"
                             std::string name;
                             // Test names may not contain spaces, so each space is dropped and
                             // capitalises the next letter; starting at true does the same for the
                             // first one.
                             bool upper = true;
                             for (const char c : std::string(info.param.what)) {
                                 if (c == ' ') {
                                     upper = true;
                                 } else {
                                     name += upper ? static_cast<char>(std::toupper(c)) : c;
                                     upper = false;
                                 }
                             }
                             return name;
                         });

TEST_F(HitScanTest, ATurretsGunHurtsThePlayerThroughTheHook) {
    record_player_hits();
    GameObject& floor = world.create_object("Floor");
    // A box one unit high centred at -0.5 has its top at y = 0, so gun and player, both at y = 1,
    // have a clear line above it.
    floor.transform().set_position({0.0f, -0.5f, 0.0f});
    floor.add_component<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
    GameObject& rig = build_player_rig(world);
    rig.transform().set_position({0.0f, 1.0f, 12.0f});
    GameObject& gun = world.create_object("Gun");
    gun.transform().set_position({0.0f, 1.0f, 0.0f});
    auto& shooter = gun.add_component<Shooter>();
    shooter.bullet = TemplateRef{"test/shooter_Bullet"};
    shooter.fire_rate = 2.0f;
    gun.add_component<AITurret>();  // wakes after 1 s, then fires for the next second

    run_for(2.0);
    // The first second goes on waking, which leaves one second at a fire rate of 2: two shots, and
    // both must reach the hook.
    EXPECT_EQ(player_hits.size(), 2u);
}

}  // namespace
}  // namespace lf::shooter
