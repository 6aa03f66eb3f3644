/*
 * Checks how a DamageHandler takes damage, dies, respawns and receives damage sent to a child
 * object. The fixture builds handlers on named objects, each with a debris template as its death
 * object, and can install a death_report hook that copies the state of the world at the moment of
 * each death. Tests deal damage directly or by message, step frames where something is due later,
 * and compare the copied reports with what the world holds afterwards. The hook must be installed
 * before the damage, since an earlier death leaves no report.
 */
#include "kits/shooter/damage_handler.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_service.h"
#include "kits/shooter/hooks.h"
#include "tests/support/case_names.h"
#include "tests/support/world_fixture.h"

namespace lf::shooter {
namespace {

// An instantiated template is found under the last part of its path with "(Clone)" added, so the
// two names must change together.
constexpr const char* debris = "test/shooter_Debris";
constexpr const char* debris_clone = "shooter_Debris(Clone)";

class DamageHandlerTest : public test::WorldTest {
  protected:
    // Health and maximum start equal, so the handler begins at full health; the maximum is also
    // what a respawn restores.
    DamageHandler& handler(const std::string& name, float health = 10.0f) {
        GameObject& object = world.create_object(name);
        auto& h = object.add_component<DamageHandler>();
        h.health = health;
        h.max_health = health;
        h.death_objects = {TemplateRef{debris}};
        return h;
    }
    // Records each death report: the time, whether the death objects were there yet, and how
    // many sounds had been played.
    void record_reports() {
        // Everything is copied out at once, because the dying object may be destroyed before the
        // test reads the report.
        hooks().death_report = [this](DamageHandler& dying) {
            reports.push_back({dying.game_object().name(), world.time(),
                               world.find(debris_clone) != nullptr, sounds().size()});
        };
    }
    const std::vector<AudioRecord>& sounds() {
        return world.service<AudioService>().headless()->records();
    }

    struct Report {
        std::string name;
        double time = 0.0;
        bool debris_there = false;
        std::size_t sounds_before = 0;
    };
    std::vector<Report> reports;
};

TEST_F(DamageHandlerTest, DeathReportRunsBeforeTheDeathObjectsThenTheObjectGoes) {
    record_reports();
    DamageHandler& h = handler("Zone");
    // A Ref can still be asked whether its object lives after the object is destroyed, when a
    // plain reference would dangle.
    const Ref<GameObject> zone = h.game_object();

    // 10 - 4 leaves 6, so there is no death yet; the next 6 brings health to exactly 0, which
    // already counts as dead.
    h.apply_damage(4.0f);
    EXPECT_TRUE(reports.empty());
    h.apply_damage(6.0f);
    h.apply_damage(6.0f);  // a corpse takes no second death

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "Zone");
    EXPECT_FALSE(reports[0].debris_there);
    EXPECT_NE(world.find(debris_clone), nullptr);
    // Removal takes effect with a frame, not inside apply_damage, so the handler could still be
    // hit once more above.
    run_frames(1);
    EXPECT_FALSE(zone.alive());
}

// The parameter is the world's time scale, which the death sound is expected to take over as its
// pitch.
class DeathSoundTest : public DamageHandlerTest, public ::testing::WithParamInterface<float> {};

TEST_P(DeathSoundTest, TheSoundPlaysOnceAtTheTimeScaleBeforeTheDeathReport) {
    world.service<AudioService>().clips().add("shooter_death", 0.8);
    world.set_time_scale(GetParam());
    record_reports();
    DamageHandler& h = handler("Zone");
    h.death_sound = ClipRef{"shooter_death"};

    h.apply_damage(50.0f);
    run_frames(1);

    ASSERT_EQ(reports.size(), 1u);
    // One sound already recorded when the report was made proves the order: sound first, then
    // report.
    EXPECT_EQ(reports[0].sounds_before, 1u);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].kind, AudioRecord::Kind::one_shot);
    EXPECT_EQ(sounds()[0].clip, "shooter_death");
    EXPECT_FLOAT_EQ(sounds()[0].pitch, GetParam());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, DeathSoundTest, ::testing::Values(1.0f, 0.5f),
                         [](const auto& info) { return "Scale" + test::case_name(info.param); });

TEST_F(DamageHandlerTest, TheDeathSoundOutlivesTheHandlersObject) {
    world.service<AudioService>().clips().add("shooter_death", 0.8);
    DamageHandler& h = handler("Zone");
    h.death_sound = ClipRef{"shooter_death"};
    h.apply_damage(50.0f);
    // The clip lasts 0.8 s: at 0.5 s it is still heard though the object that started it has gone,
    // and at 1.0 s it has ended.
    run_for(0.5);
    EXPECT_EQ(world.service<AudioService>().headless()->voices().size(), 1u);
    run_for(0.5);
    EXPECT_TRUE(world.service<AudioService>().headless()->voices().empty());
}

TEST_F(DamageHandlerTest, DeathObjectsAppearBelowTheHandlerWithItsRotation) {
    GameObject& soldier = world.create_object("Soldier");
    soldier.transform().set_position({10.0f, 2.0f, -3.0f});
    soldier.transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    DamageHandler& h = handler("Zone");
    h.game_object().set_parent(&soldier, false);
    h.transform().local_position = {0.0f, 1.0f, 2.0f};
    h.transform().set_local_euler_angles({10.0f, 30.0f, 0.0f});
    // Position and rotation are taken in world space before the damage, since they combine the
    // parent's turn with the handler's own offset and tilt.
    const glm::vec3 at = h.transform().position();
    const glm::quat facing = h.transform().rotation();

    h.apply_damage(100.0f);

    GameObject* piece = world.find(debris_clone);
    ASSERT_NE(piece, nullptr);
    // The drop of 1.18 runs along the world's vertical axis, not the handler's tilted one. Here
    // the height goes from 2 + 1 = 3 to 1.82.
    const glm::vec3 expected = at - glm::vec3(0.0f, 1.18f, 0.0f);
    EXPECT_NEAR(piece->transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(piece->transform().position().y, expected.y, 1e-4f);
    EXPECT_NEAR(piece->transform().position().z, expected.z, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the dot product may be near 1
    // or -1.
    EXPECT_NEAR(std::abs(glm::dot(piece->transform().rotation(), facing)), 1.0f, 1e-5f);
}

// The window is stated apart from the delays because a pair given the wrong way round must still
// work: 2.0 and 0.5 expect a death between 0.5 and 2.0 s.
struct DelayCase {
    float min_delay;
    float max_delay;
    float lo;  // the window the death must fall in
    float hi;
};

// Keeps the order of the delays, so the swapped pair gets a test name different from the ordinary
// one; names in a suite must be unique.
std::string name_of(const DelayCase& c) {
    return "From" + test::case_name(c.min_delay) + "To" + test::case_name(c.max_delay);
}

// GoogleTest finds this by argument type; without it a failing case would be shown as raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << name_of(c);
}

class DelayedDeathTest : public DamageHandlerTest,
                         public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDeathTest, DiesWithinTheDelayWindow) {
    const DelayCase c = GetParam();
    record_reports();
    // A single delay could fall inside the window by luck, so twelve handlers are checked.
    for (int i = 0; i < 12; ++i) {
        DamageHandler& h = handler("Zone" + std::to_string(i));
        h.delayed_death = true;
        h.min_death_delay = c.min_delay;
        h.max_death_delay = c.max_delay;
    }
    const double hit_at = world.time();
    for (DamageHandler* h : world.find_all<DamageHandler>()) h->apply_damage(50.0f);
    // With a zero window the deaths may already happen inside apply_damage, so early reports are
    // accepted for that case only.
    EXPECT_TRUE(reports.empty() || c.hi == 0.0f);

    run_for(c.hi + 0.1);
    ASSERT_EQ(reports.size(), 12u);
    const double frame = test::frame_seconds;
    for (const Report& r : reports) {
        EXPECT_GE(r.time - hit_at, c.lo - 1e-6) << r.name;
        // Time moves in frames, so a death due between two of them may come up to one frame late;
        // the tiny extra term absorbs rounding.
        EXPECT_LE(r.time - hit_at, c.hi + frame + 1e-6) << r.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DelayedDeathTest,
                         ::testing::Values(DelayCase{0.5f, 2.0f, 0.5f, 2.0f},
                                           DelayCase{1.0f, 1.0f, 1.0f, 1.0f},
                                           DelayCase{2.0f, 0.5f, 0.5f, 2.0f},  // given swapped
                                           DelayCase{0.0f, 0.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return name_of(info.param); });

TEST_F(DamageHandlerTest, DelayedDeathsAreSpreadOverTheWindow) {
    record_reports();
    for (int i = 0; i < 20; ++i) {
        DamageHandler& h = handler("Zone" + std::to_string(i));
        h.delayed_death = true;
        h.min_death_delay = 1.0f;
        h.max_death_delay = 3.0f;
        h.apply_damage(50.0f);
    }
    run_for(3.1);
    ASSERT_EQ(reports.size(), 20u);
    // Reports are stored in order of death, so front is the earliest and back the latest. One
    // before and one after the middle of the 1 to 3 s window rules out a fixed delay.
    EXPECT_LT(reports.front().time, 2.0);
    EXPECT_GT(reports.back().time, 2.0);
}

struct NameCase {
    const char* name;
    bool dies;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerNeverDiesTest : public DamageHandlerTest,
                            public ::testing::WithParamInterface<NameCase> {};

// The damage message and the "Die" message are two separate ways to die. The player must survive
// both, and the others must still report only one death.
TEST_P(PlayerNeverDiesTest, OnlyThePlayersRootIsSpared) {
    record_reports();
    DamageHandler& h = handler(GetParam().name);
    const Ref<GameObject> object = h.game_object();
    world.send_message(h.game_object(), damage_message, 1000.0f);
    world.send_message(h.game_object(), "Die");
    run_frames(2);
    EXPECT_EQ(reports.size(), GetParam().dies ? 1u : 0u);
    EXPECT_EQ(object.alive(), !GetParam().dies);
    EXPECT_EQ(world.find(debris_clone) != nullptr, GetParam().dies);
    if (!GetParam().dies) {
        // The spared player still loses its health, and 10 - 1000 stops at 0 instead of going
        // negative.
        EXPECT_EQ(h.health, 0.0f);
    }
}

// Only the exact name is spared; the same name with "(Clone)" dies like any enemy.
INSTANTIATE_TEST_SUITE_P(Names, PlayerNeverDiesTest,
                         ::testing::Values(NameCase{"PlayerController", false},
                                           NameCase{"PlayerController(Clone)", true},
                                           NameCase{"Enemy", true}),
                         [](const auto& info) { return test::case_name(info.param.name); });

TEST_F(DamageHandlerTest, RespawnHealsAndMovesToTheRespawnPoint) {
    record_reports();
    GameObject& point = world.create_object("Spawn");
    point.transform().set_position({5.0f, 0.0f, 5.0f});
    DamageHandler& h = handler("Dummy", 30.0f);
    h.respawn = true;
    h.respawn_point = point;
    h.transform().set_position({0.0f, 0.0f, 20.0f});

    h.apply_damage(40.0f);
    // The respawn reuses the same object, so the handler reference stays valid after this frame.
    run_frames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(h.health, 30.0f);
    EXPECT_EQ(h.transform().position(), glm::vec3(5.0f, 0.0f, 5.0f));

    // No frame follows this hit: the second report comes from within apply_damage, which needs the
    // dead state to have been cleared by the respawn.
    h.apply_damage(40.0f);  // and it can die again
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(DamageHandlerTest, DamageMessageReachesTheNearestHandlerUpwards) {
    DamageHandler& h = handler("Soldier", 10.0f);
    // The zone has no handler of its own, so the damage climbs to its parent: 10 - 3 = 7.
    GameObject& zone = world.create_object("HitZone", &h.game_object());
    GameObject& nothing = world.create_object("Crate");

    EXPECT_TRUE(send_damage(zone, 3.0f));
    EXPECT_EQ(h.health, 7.0f);
    // Finding no handler upwards is an ordinary outcome, told by the return value and without a
    // log line.
    EXPECT_FALSE(send_damage(nothing, 3.0f));
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(DamageHandlerTest, SetMaxHealthFillsHealth) {
    DamageHandler& h = handler("PlayerController", 100.0f);
    h.apply_damage(60.0f);
    // Called by its registered name. The handler stands at 100 - 60 = 40 before, and both values
    // are 30 after.
    world.types().call(h, "SetMaxHealth", 30.0f);
    EXPECT_EQ(h.max_health, 30.0f);
    EXPECT_EQ(h.health, 30.0f);
}

}  // namespace
}  // namespace lf::shooter
