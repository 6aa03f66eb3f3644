// The window's particles and bullet holes without a window: what each combat event bursts, how
// long it all lives, how holes fade and give way to newer ones, that a pause holds everything,
// that missiles trail smoke, and that none of it draws from the world's random streams; dust in
// the colour of what was struck, no holes on bodies, where a blast's scorches fall, the flash
// riding on the muzzle, and the muzzle point mapped between the hands' and the scene's views.
#include <algorithm>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/session.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/level_surface.h"
#include "engine/render/renderer.h"
#include "frontend/eye_view.h"
#include "frontend/particles.h"
#include "kits/shooter/combat_events.h"
#include "kits/weapons/missile.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace lf {
namespace {

using shooter::CombatEvent;
using shooter::CombatEventKind;
using shooter::HitSurface;

// Keeps the world and the effects apart: run_frames() and run_for() step the world, while update()
// lets the effects catch up with its events and its time. Tests call update() once before they
// record anything and again afterwards, and only then look at particles, holes or scorches.
class ParticlesTest : public test::WorldTest {
  protected:
    void record(CombatEvent e) { world.service<shooter::CombatEvents>().record(e); }
    CombatEvent shot(bool by_player, HitSurface surface, glm::vec3 to = {0, 1, 10}) {
        CombatEvent e;
        e.kind = CombatEventKind::shot;
        e.by_player = by_player;
        e.from = {0, 1.7f, 0};
        e.to = to;
        // Points back along z, towards the shooter, so the struck surface is a wall facing the
        // shot.
        e.normal = {0, 0, -1};
        e.surface = surface;
        return e;
    }
    // Particles of each look, and how many of them sit in the eye's space.
    std::map<const EmitterTuning*, int> looks() const {
        // Keyed by the address of the tuning entry a particle was born from, so two looks with
        // equal settings still count apart. A look without particles has no entry, and an empty
        // map means that nothing was burst.
        std::map<const EmitterTuning*, int> out;
        for (const Particle& p : effects.particles()) ++out[p.look];
        return out;
    }
    int in_eye() const {
        return static_cast<int>(std::count_if(effects.particles().begin(),
                                              effects.particles().end(),
                                              [](const Particle& p) { return p.in_eye; }));
    }
    // The default muzzle is the same at each call, so particles that ride on it stay put unless a
    // test passes another point.
    void update(glm::vec3 muzzle = {0.2f, -0.2f, 0.6f}) { effects.update(world, muzzle); }
    // `size` holds full edge lengths around the centre `at`: height 1 at y = -0.5 puts the top at
    // y = 0.
    GameObject& box(std::string name, glm::vec3 at, glm::vec3 size) {
        GameObject& o = world.create_object(std::move(name));
        o.transform().set_position(at);
        o.add_component<BoxCollider>().size = size;
        return o;
    }
    // The colour at birth of the particles of `look`, all the same or the test fails.
    glm::vec3 born_colour(const EmitterTuning& look) const {
        std::optional<glm::vec3> seen;
        for (const Particle& p : effects.particles()) {
            if (p.look != &look) continue;
            const glm::vec3 c(Particle{p}.color());
            if (seen) {
                EXPECT_NEAR(glm::distance(*seen, c), 0.0f, 1e-3f);
            }
            seen = c;
        }
        EXPECT_TRUE(seen.has_value());
        // Without a particle of that look the result is (-1, -1, -1), which is no real colour, so
        // the caller's own comparison fails as well.
        return seen.value_or(glm::vec3(-1.0f));
    }

    // The test framework builds a new fixture for each test, so tuning set in one test does not
    // reach the next.
    ParticleSystem effects;
};

TEST_F(ParticlesTest, EachEventBurstsItsLooksAndThePlayersShotsOnWallsLeaveHoles) {
    // A reference into `effects`: the addresses of its entries are the keys that looks() returns.
    const EffectTuning& t = effects.tuning();
    CombatEvent hit = shot(true, HitSurface::body);
    hit.kind = CombatEventKind::hit;
    CombatEvent board_hit = shot(true, HitSurface::board);
    board_hit.kind = CombatEventKind::hit;
    CombatEvent blast;
    blast.kind = CombatEventKind::explosion;
    blast.from = {5, 0, 5};
    // Exactly the tuned radius, so the blast's counts can be compared with the tuned ones
    // unscaled.
    blast.radius = t.blast_radius;
    struct Case {
        const char* what;
        CombatEvent event;
        std::map<const EmitterTuning*, int> looks;
        int in_eye;
        int holes;
    };
    // Counts are read from the tuning, so the table pins down which looks an event sets off and
    // stays valid when the numbers are tuned. Of the player's particles only the flash is expected
    // in the eye's space; the smoke belongs to the world.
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
        // Drops what the case before left behind, so each case is counted from nothing.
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
    // Sets off one blast in emptied effects and returns plain numbers, the particle count and the
    // largest size at birth, since the next call clears the particles.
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
    // Four times the radius must give more than three times the size, which leaves a margin below
    // full proportion.
    EXPECT_GT(big_size, small_size * 3.0f);
}

TEST_F(ParticlesTest, ParticlesMoveAndDieInGameTimeAndAPauseHoldsThem) {
    update();
    record(shot(false, HitSurface::solid));
    update();
    // A copy, because the next update() changes the system's own list.
    const std::vector<Particle> born = effects.particles();
    ASSERT_FALSE(born.empty());
    run_frames(1);
    update();
    const std::vector<Particle> moved = effects.particles();
    ASSERT_EQ(moved.size(), born.size()) << "nothing of a shot lives under a frame";
    EXPECT_NE(moved.back().position, born.back().position);
    EXPECT_GT(moved.back().age, 0.0f);

    world.set_time_scale(0.0f);
    // Five seconds of frames pass with no game time in them, far longer than one frame would need
    // to show a change.
    run_for(5.0);
    update();
    ASSERT_EQ(effects.particles().size(), moved.size()) << "the pause holds them";
    for (std::size_t i = 0; i < moved.size(); ++i) {
        // Compared exactly: a held particle is not moved at all, not even by a rounding error.
        EXPECT_EQ(effects.particles()[i].position, moved[i].position);
        EXPECT_EQ(effects.particles()[i].age, moved[i].age);
    }

    world.set_time_scale(1.0f);
    float longest = 0.0f;
    for (const Particle& p : born) longest = std::max(longest, p.lifetime);
    // The longest life at birth plus a small margin; the particles are already a frame old, so
    // even the last one must be over.
    run_for(longest + 0.05);
    update();
    EXPECT_TRUE(effects.particles().empty());
}

TEST_F(ParticlesTest, HolesFadeOverTheirLastSecondsAndTheOldestGiveWayAtTheCap) {
    EffectTuning tuning;
    // Round figures that can be worked by hand, set before the shot so that its hole lives by
    // them.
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
    // Opacity falls with the share of the fade still to come: at 8 s it is (10 - 8) / 4 = 1/2 of
    // full, at 9.5 s it is 0.5 / 4 = 1/8, and at 5 s the fade has not begun.
    for (const Moment m : {Moment{5.0, full}, Moment{8.0, full * 0.5f}, Moment{9.5, full / 8.0f}}) {
        SCOPED_TRACE(m.at);
        // Moments are counted from the shot, so only the difference is run: 5 s, then 3 s, then
        // 1.5 s.
        run_for(m.at - passed);
        passed = m.at;
        update();
        ASSERT_EQ(effects.holes().size(), 1u);
        EXPECT_NEAR(effects.opacity(effects.holes().front()), m.opacity, 0.02f);
    }
    // 9.5 + 0.6 = 10.1 s, just past the lifetime of 10 s.
    run_for(0.6);
    update();
    EXPECT_TRUE(effects.holes().empty()) << "gone after its lifetime";

    // Five holes at x = 0 to 4 under a cap of 3: those at 0 and 1 go, and as the list runs from
    // oldest to newest, index i holds x = i + 2.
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
    // Ties the hole to the crate. The crate has no collider, so the link comes from the event
    // alone.
    e.struck = crate;
    record(e);
    update();
    ASSERT_EQ(effects.holes().size(), 1u);
    crate.transform().set_position({3, 1, 10});
    run_frames(1);
    update();
    ASSERT_EQ(effects.holes().size(), 1u);
    // Made at x = 0 on a crate at x = 0, the hole must follow the crate's move of 3 units.
    EXPECT_NEAR(effects.holes().front().position.x, 3.0f, 1e-4f);
    world.destroy(crate);
    run_frames(1);
    update();
    EXPECT_TRUE(effects.holes().empty());
}

TEST_F(ParticlesTest, AFlyingMissileTrailsSmokeAlongItsPathAndAPausedOneDoesNot) {
    const EffectTuning& t = effects.tuning();
    GameObject& missile = world.create_object("Missile");
    // With no speed of its own, the missile moves only as the loop below places it, 0.2 units a
    // frame.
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
    // Smoke beyond 5 of the 6 units shows that the trail was laid along the way and not all at the
    // start.
    EXPECT_GT(farthest, 5.0f);

    world.set_time_scale(0.0f);
    // Thirty more frames with time stopped must neither add smoke nor let any of it die.
    const std::size_t held = effects.particles().size();
    run_frames(30);
    update();
    EXPECT_EQ(effects.particles().size(), held);
}

TEST_F(ParticlesTest, EffectsLeaveTheWorldsRandomStreamsWhereTheyWere) {
    // Drawing moves the stream on, so each stream is drawn from once, at the end, after the
    // effects have run.
    auto draws = [](Random& r) {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(r.range_int(0, 1 << 30));
        return out;
    };
    // The reference: a second world made the same way that sees no shots. Equal draws then mean
    // that the effects took nothing from either stream of the first.
    auto fresh = test::make_test_world();
    update();
    // Alternates the player's shots with a soldier's, so the looks of both are burst.
    for (int i = 0; i < 10; ++i) record(shot(i % 2 == 0, HitSurface::solid));
    update();
    ASSERT_FALSE(effects.particles().empty());
    EXPECT_EQ(draws(world.random()), draws(fresh->random()));
    EXPECT_EQ(draws(world.cosmetic_random()), draws(fresh->cosmetic_random()));
}

TEST_F(ParticlesTest, DustAndChipsTakeTheColourOfWhatWasStruck) {
    const EffectTuning& t = effects.tuning();
    const glm::vec3 dust(t.dust.color);
    GameObject& desert = world.create_object("Desert");
    // The surface sits on the parent while the shot strikes the child box, so the colour has to be
    // found by going up from what was struck.
    desert.add_component<LevelSurface>().texture.name = "sand";
    GameObject& floor = box("Floor", {0, -0.5f, 0}, {50, 1, 50});
    floor.set_parent(&desert);
    GameObject& tinted = world.create_object("Tinted");
    auto& tint = tinted.add_component<LevelSurface>();
    tint.texture.name = "snow";
    // The tint multiplies the texture's dust: red is halved, green and blue stay as they are.
    tint.color = {0.5f, 1.0f, 1.0f, 1.0f};
    GameObject& bank = box("Bank", {0, 1, 10}, {4, 2, 1});
    bank.set_parent(&tinted);
    GameObject& crate = box("Crate", {3, 1, 10}, {1, 1, 1});
    // No level surface here, only a flat material colour, which is mixed into the plain dust by
    // `flat_share`.
    crate.add_component<MeshRenderer>().material(0).color = {0.8f, 0.1f, 0.1f, 1.0f};
    GameObject& unknown = world.create_object("Unknown");
    unknown.add_component<LevelSurface>().texture.name = "no-such-texture";
    GameObject& odd = box("Odd", {6, 1, 10}, {1, 1, 1});
    odd.set_parent(&unknown);
    GameObject& bare = box("Bare", {-3, 1, 10}, {1, 1, 1});
    struct Case {
        const char* what;
        GameObject* struck;
        glm::vec3 dust;
    };
    const Case cases[] = {
        {"the desert's sand", &floor, t.surface_dust.at("sand")},
        {"snow under a cyan tint", &bank, t.surface_dust.at("snow") * glm::vec3(0.5f, 1, 1)},
        {"a red crate: its flat colour over the dust's", &crate,
         glm::mix(dust, glm::vec3(0.8f, 0.1f, 0.1f), t.flat_share)},
        {"a texture without a dust colour", &odd, dust},
        {"a box with nothing over it", &bare, dust},
        {"nothing known struck", nullptr, dust},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effects.clear();
        update();
        CombatEvent e = shot(false, HitSurface::solid);
        // For the last case the event keeps its default and names no object.
        if (c.struck) e.struck = *c.struck;
        record(e);
        update();
        EXPECT_NEAR(glm::distance(born_colour(t.dust), c.dust), 0.0f, 1e-3f);
        // Chips stay as much darker than the dust as they are tuned.
        const glm::vec3 chips = glm::min(glm::vec3(t.chips.color) * c.dust / dust, glm::vec3(1));
        // Worked per channel: where the expected dust has half the plain dust's red, the chips
        // have half their tuned red. The result is capped at 1, as dust brighter than the plain
        // one could push a channel over it.
        EXPECT_NEAR(glm::distance(born_colour(t.chips), chips), 0.0f, 1e-3f);
        // They fade where they meet the wall they came off (the shot's normal through its end).
        for (const Particle& p : effects.particles()) {
            if (p.look == &t.dust || p.look == &t.chips) {
                // The plane is stored as normal and offset, with dot(normal, point) + offset = 0
                // on it: the normal (0, 0, -1) at z = 10 gives -10 + 10 = 0.
                EXPECT_LT(glm::distance(p.surface, glm::vec4(0, 0, -1, 10)), 1e-4f);
            }
        }
    }
    // Metal still sparks in the sparks' own colour.
    effects.clear();
    update();
    CombatEvent e = shot(true, HitSurface::metal);
    // The floor lies under the sand surface, so sparks that took the struck colour would come out
    // sandy and fail.
    e.struck = floor;
    record(e);
    update();
    EXPECT_NEAR(glm::distance(born_colour(t.sparks), glm::vec3(t.sparks.color)), 0.0f, 1e-3f);
}

TEST_F(ParticlesTest, NoHoleStaysOnABodyButTheWallBesideItTakesOne) {
    GameObject& soldier = world.create_object("Soldier");
    // The controller is what tells a body here, since all three events report a solid surface. The
    // chest has none of its own and must be recognised through its parent.
    soldier.add_component<CharacterController>();
    GameObject& chest = world.create_object("Chest", &soldier);
    GameObject& wall = box("Wall", {0, 1, 11}, {4, 2, 1});
    update();
    for (GameObject* struck : {&soldier, &chest, &wall}) {
        CombatEvent e = shot(true, HitSurface::solid);
        e.struck = *struck;
        record(e);
    }
    update();
    ASSERT_EQ(effects.holes().size(), 1u);
    EXPECT_EQ(effects.holes().front().on.get(), &wall);
    EXPECT_GT(static_cast<int>(looks()[&effects.tuning().dust]), 0) << "the body still raises dust";
}

TEST_F(ParticlesTest, ABlastScorchesTheGroundBelowAndTheWallsItReachesAndTheMarksFade) {
    EffectTuning tuning;
    // Equal ends leave the size no random spread, so the mark's size can be worked out exactly.
    tuning.scorch_marks.mark.size = {0.4f, 0.4f};
    effects.set_tuning(tuning);
    // Taken after set_tuning(), so it reads the values in use.
    const ScorchTuning& s = effects.tuning().scorch_marks;
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    // One unit thick and centred at x = 2.5, its near face is at x = 2, within the blast's radius
    // of 5. The far wall's face, at x = -9.5, is not.
    GameObject& near_wall = box("NearWall", {2.5f, 1.5f, 0}, {1, 3, 6});
    GameObject& far_wall = box("FarWall", {-10, 1.5f, 0}, {1, 3, 6});
    GameObject& barrel = box("Barrel", {0, 0.5f, -2}, {0.6f, 1, 0.6f});
    // Something that can be pushed away is not to be marked, although the barrel stands well
    // within reach.
    barrel.add_component<Rigidbody>();
    // Spans y = 0 to 0.3 and so encloses the blast's point at y = 0.2: the ground below must be
    // found through it, and it takes no mark itself.
    GameObject& bomb = box("Bomb", {0, 0.15f, 0}, {0.4f, 0.3f, 0.4f});
    update();
    CombatEvent blast;
    blast.kind = CombatEventKind::explosion;
    blast.from = {0, 0.2f, 0};
    blast.radius = 5.0f;
    record(blast);
    update();
    // Holds pointers into the effects' own list, so the map is good only until the next update()
    // or clear().
    std::map<const GameObject*, const BulletHole*> on;
    for (const BulletHole& h : effects.scorches()) on[h.on.get()] = &h;
    ASSERT_EQ(on.size(), 2u) << "the ground and the near wall; not the far wall, the barrel that "
                                "moves, or the bomb that went off";
    ASSERT_TRUE(on.contains(&ground));
    ASSERT_TRUE(on.contains(&near_wall));
    EXPECT_FALSE(on.contains(&far_wall));
    EXPECT_FALSE(on.contains(&bomb));
    const BulletHole& floor_mark = *on[&ground];
    EXPECT_NEAR(floor_mark.position.y, 0.0f, 0.01f);
    EXPECT_GT(floor_mark.normal.y, 0.99f);
    // 0.4 times the radius of 5 gives 2, unless the tuned upper limit is lower.
    EXPECT_NEAR(floor_mark.size, std::min(0.4f * 5.0f, s.most), 1e-4f);
    const BulletHole& wall_mark = *on[&near_wall];
    EXPECT_NEAR(wall_mark.position.x, 2.0f, 0.01f);
    EXPECT_LT(wall_mark.normal.x, -0.99f) << "facing the blast";
    // The wall's face is 2 units from the blast and the ground only 0.2, and the mark shrinks with
    // distance.
    EXPECT_LT(wall_mark.size, floor_mark.size);
    EXPECT_TRUE(effects.holes().empty()) << "no bullet holes from a blast";
    // Its smoke and fire fade where they meet that ground.
    for (const Particle& p : effects.particles())
        EXPECT_LT(glm::distance(p.surface, glm::vec4(0, 1, 0, 0)), 1e-4f) << "the ground, y = 0";

    // Too high over the ground to mark it: only what it reaches.
    effects.clear();
    update();
    // Six units up with a radius of 5 leaves the ground out of reach, and both walls end at y = 3,
    // below the blast.
    blast.from = {0, 6.0f, 0};
    record(blast);
    update();
    EXPECT_TRUE(effects.scorches().empty());

    // A mark fades over the last of its life like a hole, and the cap keeps the newest.
    effects.clear();
    update();
    blast.from = {0, 0.2f, 0};
    record(blast);
    update();
    ASSERT_FALSE(effects.scorches().empty());
    // Stops with half of the fade still to come, hence half the opacity.
    run_for(s.mark.lifetime - s.mark.fade * 0.5);
    update();
    ASSERT_FALSE(effects.scorches().empty());
    EXPECT_NEAR(effects.opacity(effects.scorches().front()), s.mark.color.a * 0.5f, 0.02f);
    // A whole fade more goes past the end of the mark's life by half a fade.
    run_for(s.mark.fade);
    update();
    EXPECT_TRUE(effects.scorches().empty());
    // More blasts than the cap, each able to mark both the ground and the near wall, all taken in
    // by a single update().
    for (int i = 0; i < s.mark.cap + 5; ++i) record(blast);
    update();
    EXPECT_EQ(static_cast<int>(effects.scorches().size()), s.mark.cap);
}

TEST_F(ParticlesTest, TheFlashRidesOnTheMuzzleAndTheSmokeStaysInTheWorld) {
    const EffectTuning& t = effects.tuning();
    const glm::vec3 rest{0.2f, -0.2f, 0.6f};
    update(rest);
    record(shot(true, HitSurface::none));
    update(rest);
    std::vector<Particle> born = effects.particles();
    ASSERT_FALSE(born.empty());
    // The kick lifts the muzzle 4 cm with no time passed.
    const glm::vec3 kicked = rest + glm::vec3(0, 0.04f, -0.01f);
    // No frame is run in between, so nothing has aged or drifted and any shift comes from the
    // muzzle alone.
    update(kicked);
    ASSERT_EQ(effects.particles().size(), born.size());
    for (std::size_t i = 0; i < born.size(); ++i) {
        const Particle& now = effects.particles()[i];
        // Particles in the eye's space move by exactly the muzzle's shift, (0, 0.04, -0.01); the
        // others must not move.
        const glm::vec3 expected =
            born[i].in_eye ? born[i].position + (kicked - rest) : born[i].position;
        EXPECT_NEAR(glm::distance(now.position, expected), 0.0f, 1e-5f)
            << (now.look == &t.player_flash ? "flash" : "smoke");
    }
}

TEST(HeldPointInScene, ShowsWhereTheHandsViewShowsTheMuzzle) {
    const float aspect = 16.0f / 9.0f;
    // Projects a point given with z pointing ahead. The sign of z is turned because glm's
    // projection looks down the negative axis, and dividing by w gives the place on screen.
    const auto on_screen = [&](float fov, glm::vec3 p) {
        const glm::vec4 clip = glm::perspective(glm::radians(fov), aspect, 0.01f, 100.0f) *
                               glm::vec4(p.x, p.y, -p.z, 1.0f);
        return glm::vec2(clip) / clip.w;
    };
    for (const float scene_fov : {40.0f, 60.0f, 75.0f}) {
        for (const glm::vec3 muzzle :
             {glm::vec3(0.13f, -0.15f, 0.89f), glm::vec3(-0.1f, 0.2f, 0.4f)}) {
            SCOPED_TRACE(scene_fov);
            // With the depth unchanged, the same place on screen means that x and y grow by
            // tan(scene / 2) / tan(held / 2), where both are fields of view. A wider scene view
            // thus pushes the point outwards, and with equal views it stays where it is.
            const glm::vec3 mapped = held_point_in_scene(muzzle, scene_fov);
            const glm::vec2 want = on_screen(held_field_of_view, muzzle);
            const glm::vec2 got = on_screen(scene_fov, mapped);
            EXPECT_NEAR(got.x, want.x, 1e-5f);
            EXPECT_NEAR(got.y, want.y, 1e-5f);
            EXPECT_EQ(mapped.z, muzzle.z);
        }
    }
}

TEST(EffectTuningFile, TheShippedFileReadsCleanAndABrokenKeyIsNamedAndKeepsItsDefault) {
    std::vector<std::string> errors;
    const EffectTuning shipped =
        EffectTuning::load(default_assets_dir() / "config" / "effects.json", errors);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(shipped.bullet_holes.cap, 0);

    const test::TempDir dir;
    const auto file = dir.path() / "effects_test.json";
    struct Case {
        const char* body;
        const char* error;
    };
    // Each body breaks one thing: a range upside down, an unknown key, a negative or fractional
    // count, a channel above 1, JSON cut short, a colour with too few channels, or text where a
    // number belongs.
    const Case cases[] = {
        {R"({"emitters": {"dust": {"lifetime": [2, 1]}}})", "$.emitters.dust.lifetime: expected"},
        {R"({"emitters": {"dust": {"colour": [1, 1, 1, 1]}}})",
         "$.emitters.dust.colour: no such setting"},
        {R"({"bullet_holes": {"cap": -4}})", "$.bullet_holes.cap: expected a whole number"},
        {R"({"emitters": {"dust": {"color": [1, 2, 1, 1]}}})", "$.emitters.dust.color: expected"},
        {R"({"max_particles": )", "$: not readable JSON"},
        {R"({"scorch_marks": {"walls": -1}})", "$.scorch_marks.walls: expected a number"},
        {R"({"scorch_marks": {"cap": 2.5}})", "$.scorch_marks.cap: expected a whole number"},
        {R"({"surface_dust": {"sand": [1, 0.5]}})", "$.surface_dust.sand: expected [red, green"},
        {R"({"emitters": {"dust": {"least_pixels": "3"}}})",
         "$.emitters.dust.least_pixels: expected a number"},
    };
    const EffectTuning defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before load() reads it.
        std::ofstream(file) << c.body;
        errors.clear();
        const EffectTuning read = EffectTuning::load(file, errors);
        ASSERT_EQ(errors.size(), 1u);
        // rfind() from position 0 can match only at the start, so this tests for a prefix: the
        // file's path, then the key's path and the start of the reason. The rest of the wording is
        // free to change.
        EXPECT_EQ(errors.front().rfind(file.string() + ": " + c.error, 0), 0u) << errors.front();
        // The settings that the cases try to break are compared after every case, so a bad value
        // must neither get in nor disturb its neighbours.
        EXPECT_EQ(read.dust.lifetime.max, defaults.dust.lifetime.max);
        EXPECT_EQ(read.dust.color, defaults.dust.color);
        EXPECT_EQ(read.bullet_holes.cap, defaults.bullet_holes.cap);
        EXPECT_EQ(read.scorch_marks.walls, defaults.scorch_marks.walls);
        EXPECT_EQ(read.scorch_marks.mark.cap, defaults.scorch_marks.mark.cap);
        EXPECT_EQ(read.surface_dust, defaults.surface_dust);
        EXPECT_EQ(read.dust.least_pixels, defaults.dust.least_pixels);
    }
    // A texture the defaults do not know gets its own dust, the rest keep theirs.
    std::ofstream(file) << R"({"surface_dust": {"gravel": [0.5, 0.5, 0.5]}})";
    errors.clear();
    const EffectTuning gravel = EffectTuning::load(file, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(gravel.surface_dust.at("gravel"), glm::vec3(0.5f));
    // The file names only gravel, so sand still being there shows that the entries are added to
    // the defaults and do not replace the whole table.
    EXPECT_EQ(gravel.surface_dust.at("sand"), defaults.surface_dust.at("sand"));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace lf
