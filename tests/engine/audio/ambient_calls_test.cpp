// AmbientCalls: a far-off call now and then, from one of its spots, each gap within its bounds,
// placed in the world; and it takes nothing from the game's random streams.
#include <set>

#include <gtest/gtest.h>

#include "engine/audio/ambient_calls.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

class AmbientCallsTest : public WorldTest {};

TEST_F(AmbientCallsTest, CallsNowAndThenFromItsSpotsAndLeavesTheGameDrawsAlone) {
    GameObject& far = world.create_object("FarSounds");
    auto& calls = far.add_component<AmbientCalls>();
    calls.clips = {ClipRef{"test/audio_Click"}, ClipRef{"test/audio_Voice"}};
    calls.min_gap = 5.0f;
    calls.max_gap = 9.0f;
    const std::vector<glm::vec3> spots{{80, 2, 0}, {-80, 2, 0}, {0, 2, 80}};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        GameObject& spot = world.create_object("Spot" + std::to_string(i));
        spot.set_parent(&far, false);
        spot.transform().set_position(spots[i]);
    }
    Random gameplay = world.random();
    Random cosmetic = world.cosmetic_random();
    run_for(120.0);

    std::vector<double> times;
    std::set<std::string> clips;
    std::set<int> places;
    for (const AudioRecord& r : world.service<AudioService>().headless()->records()) {
        if (r.source != far.path()) continue;
        times.push_back(r.time);
        clips.insert(r.clip);
        ASSERT_TRUE(r.position);
        const auto spot = std::find(spots.begin(), spots.end(), *r.position);
        ASSERT_NE(spot, spots.end()) << "a call from none of its spots";
        places.insert(static_cast<int>(spot - spots.begin()));
        EXPECT_LT(r.heard, 0.8f) << "far off, it is heard quieter than at its spot";
    }
    // 120 s in gaps of 5 to 9 s: 13 to 24 calls, each gap within the bounds (to a frame).
    ASSERT_GE(times.size(), 13u);
    ASSERT_LE(times.size(), 24u);
    EXPECT_GE(times.front(), 5.0 - 1e-9);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 5.0 - 1e-9);
        EXPECT_LE(times[i] - times[i - 1], 9.0 + 1.0 / 60 + 1e-9);
    }
    EXPECT_EQ(clips.size(), 2u);
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(world.random().range_int(0, 1 << 30), gameplay.range_int(0, 1 << 30));
    EXPECT_EQ(world.cosmetic_random().range_int(0, 1 << 30), cosmetic.range_int(0, 1 << 30));
}

}  // namespace
}  // namespace lf::test
