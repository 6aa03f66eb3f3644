// The window's particles and bullet holes without a window: what each combat event bursts, how
// long it all lives, how holes fade and give way to newer ones, that a pause holds everything,
// that missiles trail smoke, and that none of it draws from the world's random streams.
#include <algorithm>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "app/session.h"
#include "engine/core/game_object.h"
#include "frontend/particles.h"
#include "kits/shooter/combat_events.h"
#include "kits/weapons/missile.h"
#include "tests/support/world_fixture.h"

namespace lf {
namespace {

using shooter::CombatEvent;
using shooter::CombatEventKind;
using shooter::HitSurface;

class ParticlesTest : public test::WorldTest {
  protected:
    void record(CombatEvent e) { world.service<shooter::CombatEvents>().record(e); }
    CombatEvent shot(bool by_player, HitSurface surface, glm::vec3 to = {0, 1, 10}) {
        CombatEvent e;
        e.kind = CombatEventKind::shot;
        e.by_player = by_player;
        e.from = {0, 1.7f, 0};
        e.to = to;
        e.normal = {0, 0, -1};
        e.surface = surface;
        return e;
    }
    // Particles of each look, and how many of them sit in the eye's space.
    std::map<const EmitterTuning*, int> looks() const {
        std::map<const EmitterTuning*, int> out;
        for (const Particle& p : effects.particles()) ++out[p.look];
        return out;
    }
    int in_eye() const {
        return static_cast<int>(std::count_if(effects.particles().begin(),
                                              effects.particles().end(),
                                              [](const Particle& p) { return p.in_eye; }));
    }
    void update() { effects.update(world, {0.2f, -0.2f, 0.6f}); }

    ParticleSystem effects;
};

TEST_F(ParticlesTest, EachEventBurstsItsLooksAndThePlayersShotsOnWallsLeaveHoles) {
    const EffectTuning& t = effects.tuning();
    CombatEvent hit = shot(true, HitSurface::body);
    hit.kind = CombatEventKind::hit;
    CombatEvent board_hit = shot(true, HitSurface::board);
    board_hit.kind = CombatEventKind::hit;
    CombatEvent blast;
    blast.kind = CombatEventKind::explosion;
    blast.from = {5, 0, 5};
    blast.radius = t.blast_radius;
    struct Case {
        const char* what;
        CombatEvent event;
        std::map<const EmitterTuning*, int> looks;
        int in_eye;
        int holes;
    };
    const Case cases[] = {
        {"a soldier's shot on a wall",
         shot(false, HitSurface::solid),
         {{&t.muzzle_flash, t.muzzle_flash.count},
          {&t.muzzle_smoke, t.muzzle_smoke.count},
          {&t.dust, t.dust.count},
          {&t.chips, t.chips.count}},
         0,
         0},
        {"the player's shot on metal",
         shot(true, HitSurface::metal),
         {{&t.player_flash, t.player_flash.count},
          {&t.player_smoke, t.player_smoke.count},
          {&t.sparks, t.sparks.count}},
         t.player_flash.count,
         1},
        {"the player's shot into the air",
         shot(true, HitSurface::none),
         {{&t.player_flash, t.player_flash.count}, {&t.player_smoke, t.player_smoke.count}},
         t.player_flash.count,
         0},
        {"a body hit", hit, {{&t.blood, t.blood.count}}, 0, 0},
        {"the player's shot on a dummy's board: chips, no hole",
         shot(true, HitSurface::board),
         {{&t.player_flash, t.player_flash.count},
          {&t.player_smoke, t.player_smoke.count},
          {&t.chips, t.chips.count}},
         t.player_flash.count,
         0},
        {"a board hit bleeds nothing", board_hit, {}, 0, 0},
        {"a blast as large as the tuned one",
         blast,
         {{&t.blast_fire, t.blast_fire.count},
          {&t.blast_smoke, t.blast_smoke.count},
          {&t.blast_debris, t.blast_debris.count}},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effects.clear();
        update();
        record(c.event);
        update();
        EXPECT_EQ(looks(), c.looks);
        EXPECT_EQ(in_eye(), c.in_eye);
        EXPECT_EQ(static_cast<int>(effects.holes().size()), c.holes);
    }
}

TEST_F(ParticlesTest, ABiggerBlastSpreadsWiderWithMoreParticles) {
    const EffectTuning& t = effects.tuning();
    auto reach = [&](float radius) {
        effects.clear();
        update();
        CombatEvent blast;
        blast.kind = CombatEventKind::explosion;
        blast.radius = radius;
        record(blast);
        update();
        float biggest = 0.0f;
        for (const Particle& p : effects.particles()) biggest = std::max(biggest, p.size);
        return std::pair{static_cast<int>(effects.particles().size()), biggest};
    };
    const auto [small_count, small_size] = reach(t.blast_radius);
    const auto [big_count, big_size] = reach(t.blast_radius * 4.0f);
    EXPECT_GT(big_count, small_count);
    EXPECT_GT(big_size, small_size * 3.0f);
}

TEST_F(ParticlesTest, ParticlesMoveAndDieInGameTimeAndAPauseHoldsThem) {
    update();
    record(shot(false, HitSurface::solid));
    update();
    const std::vector<Particle> born = effects.particles();
    ASSERT_FALSE(born.empty());
    run_frames(1);
    update();
    const std::vector<Particle> moved = effects.particles();
    ASSERT_EQ(moved.size(), born.size()) << "nothing of a shot lives under a frame";
    EXPECT_NE(moved.back().position, born.back().position);
    EXPECT_GT(moved.back().age, 0.0f);

    world.set_time_scale(0.0f);
    run_for(5.0);
    update();
    ASSERT_EQ(effects.particles().size(), moved.size()) << "the pause holds them";
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(effects.particles()[i].position, moved[i].position);
        EXPECT_EQ(effects.particles()[i].age, moved[i].age);
    }

    world.set_time_scale(1.0f);
    float longest = 0.0f;
    for (const Particle& p : born) longest = std::max(longest, p.lifetime);
    run_for(longest + 0.05);
    update();
    EXPECT_TRUE(effects.particles().empty());
}

TEST_F(ParticlesTest, HolesFadeOverTheirLastSecondsAndTheOldestGiveWayAtTheCap) {
    EffectTuning tuning;
    tuning.bullet_holes.lifetime = 10.0f;
    tuning.bullet_holes.fade = 4.0f;
    tuning.bullet_holes.cap = 3;
    effects.set_tuning(tuning);
    update();
    record(shot(true, HitSurface::solid, {0, 1, 10}));
    update();
    ASSERT_EQ(effects.holes().size(), 1u);
    const float full = tuning.bullet_holes.color.a;
    struct Moment {
        double at;
        float opacity;
    };
    // 0 s is the shot; the fade runs from 6 s to 10 s.
    double passed = 0.0;
    for (const Moment m : {Moment{5.0, full}, Moment{8.0, full * 0.5f}, Moment{9.5, full / 8.0f}}) {
        SCOPED_TRACE(m.at);
        run_for(m.at - passed);
        passed = m.at;
        update();
        ASSERT_EQ(effects.holes().size(), 1u);
        EXPECT_NEAR(effects.opacity(effects.holes().front()), m.opacity, 0.02f);
    }
    run_for(0.6);
    update();
    EXPECT_TRUE(effects.holes().empty()) << "gone after its lifetime";

    for (int i = 0; i < 5; ++i) record(shot(true, HitSurface::solid, {float(i), 1, 10}));
    update();
    ASSERT_EQ(effects.holes().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(effects.holes()[static_cast<std::size_t>(i)].position.x, float(i + 2), 1e-4f)
            << "the two oldest went";
}

TEST_F(ParticlesTest, AHoleMovesWithWhatItIsInAndGoesWithIt) {
    GameObject& crate = world.create_object("Crate");
    crate.transform().set_position({0, 1, 10});
    update();
    CombatEvent e = shot(true, HitSurface::solid, {0, 1, 9.5f});
    e.struck = crate;
    record(e);
    update();
    ASSERT_EQ(effects.holes().size(), 1u);
    crate.transform().set_position({3, 1, 10});
    run_frames(1);
    update();
    ASSERT_EQ(effects.holes().size(), 1u);
    EXPECT_NEAR(effects.holes().front().position.x, 3.0f, 1e-4f);
    world.destroy(crate);
    run_frames(1);
    update();
    EXPECT_TRUE(effects.holes().empty());
}

TEST_F(ParticlesTest, AFlyingMissileTrailsSmokeAlongItsPathAndAPausedOneDoesNot) {
    const EffectTuning& t = effects.tuning();
    GameObject& missile = world.create_object("Missile");
    missile.add_component<weapons::Missile>().speed = 0.0f;
    update();
    for (int i = 1; i <= 30; ++i) {
        missile.transform().set_position({0, 1, 0.2f * static_cast<float>(i)});
        run_frames(1);
        update();
    }
    int smoke = 0;
    float farthest = 0.0f;
    for (const Particle& p : effects.particles()) {
        if (p.look != &t.missile_smoke) continue;
        ++smoke;
        farthest = std::max(farthest, p.position.z);
    }
    // Half a second of flight at the tuned rate, all along the 6 units flown.
    EXPECT_NEAR(smoke, static_cast<int>(t.missile_smoke.rate * 0.5f), 2);
    EXPECT_GT(farthest, 5.0f);

    world.set_time_scale(0.0f);
    const std::size_t held = effects.particles().size();
    run_frames(30);
    update();
    EXPECT_EQ(effects.particles().size(), held);
}

TEST_F(ParticlesTest, EffectsLeaveTheWorldsRandomStreamsWhereTheyWere) {
    auto draws = [](Random& r) {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(r.range_int(0, 1 << 30));
        return out;
    };
    auto fresh = test::make_test_world();
    update();
    for (int i = 0; i < 10; ++i) record(shot(i % 2 == 0, HitSurface::solid));
    update();
    ASSERT_FALSE(effects.particles().empty());
    EXPECT_EQ(draws(world.random()), draws(fresh->random()));
    EXPECT_EQ(draws(world.cosmetic_random()), draws(fresh->cosmetic_random()));
}

TEST(EffectTuningFile, TheShippedFileReadsCleanAndABrokenKeyIsNamedAndKeepsItsDefault) {
    std::vector<std::string> errors;
    const EffectTuning shipped =
        EffectTuning::load(default_assets_dir() / "config" / "effects.json", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(shipped.bullet_holes.cap, 0);

    const auto file = std::filesystem::path(testing::TempDir()) / "effects_test.json";
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {R"({"emitters": {"dust": {"lifetime": [2, 1]}}})", "$.emitters.dust.lifetime: expected"},
        {R"({"emitters": {"dust": {"colour": [1, 1, 1, 1]}}})",
         "$.emitters.dust.colour: no such setting"},
        {R"({"bullet_holes": {"cap": -4}})", "$.bullet_holes.cap: expected a whole number"},
        {R"({"emitters": {"dust": {"color": [1, 2, 1, 1]}}})", "$.emitters.dust.color: expected"},
        {R"({"max_particles": )", "$: not readable JSON"},
    };
    const EffectTuning defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::ofstream(file) << c.body;
        errors.clear();
        const EffectTuning read = EffectTuning::load(file, errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.front().rfind(file.string() + ": " + c.error, 0), 0u) << errors.front();
        EXPECT_EQ(read.dust.lifetime.max, defaults.dust.lifetime.max);
        EXPECT_EQ(read.dust.color, defaults.dust.color);
        EXPECT_EQ(read.bullet_holes.cap, defaults.bullet_holes.cap);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace lf
