// The mission's random windows over many seeds, not one seed's draw: the bomb is planted 8, 9,
// 10 or 11 s after the start and counts down 4 or 5 s after that, and one soldier in five of a
// wave is a rocket gunner.
#include <set>

#include "tests/game/mission/mission_fixture.h"

namespace lf::test {
namespace {

class RandomWindows : public MissionTest {};

TEST_F(RandomWindows, ThePlantAndTheCountdownComeOnlyAtTheirWholeSeconds) {
    constexpr double step = 0.1;
    std::set<long> plants;
    std::set<long> countdowns;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        world.random().seed(seed);
        start();
        const double started = world.time();
        double planted = -1;
        while (planted < 0 && world.time() < started + 13) {
            world.step(step);
            if (text("Canvas/HUD/BombTimerText") == "Bomb Planted Hurry Up!")
                planted = world.time();
        }
        ASSERT_GE(planted, 0);
        while (!object("Bomb").active_self() && world.time() < planted + 7) world.step(step);
        ASSERT_TRUE(object("Bomb").active_self());
        // Seen within a step of when it happened.
        plants.insert(std::lround(planted - started));
        countdowns.insert(std::lround(world.time() - planted));
    }
    EXPECT_EQ(plants, (std::set<long>{8, 9, 10, 11}));
    EXPECT_EQ(countdowns, (std::set<long>{4, 5}));
}

TEST_F(RandomWindows, OneSoldierInFiveIsARocketGunner) {
    int spawned = 0;
    int gunners = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        world.random().seed(seed);
        start();
        run_for(1.0);
        spawned += static_cast<int>(soldiers().size());
        gunners += static_cast<int>(named("Police_Rocket_Gunner(Clone)").size());
    }
    ASSERT_GE(spawned, 300);
    // One in five is 72 of 360; one in ten or three in ten fall well outside.
    EXPECT_GE(gunners * 100, spawned * 15) << gunners << " of " << spawned;
    EXPECT_LE(gunners * 100, spawned * 25) << gunners << " of " << spawned;
}

}  // namespace
}  // namespace lf::test
