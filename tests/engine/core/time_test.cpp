// Time: scaled and unscaled clocks, and the fixed physics steps that fit into the frames.
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

class TimeTest : public ProbeTest {};

// Ten steps of 0.1 s at half speed give 0.5 s of scaled time with a delta of 0.05, while the
// unscaled clock shows the full second. The frame count ignores the scale.
TEST_F(TimeTest, TimeAndDeltaFollowTheScaleAndUnscaledTimeDoesNot) {
    world.set_time_scale(0.5f);
    for (int i = 0; i < 10; ++i) world.step(0.1);
    EXPECT_NEAR(world.time(), 0.5, 1e-9);
    EXPECT_NEAR(world.delta_time(), 0.05, 1e-9);
    EXPECT_NEAR(world.unscaled_time(), 1.0, 1e-9);
    EXPECT_NEAR(world.unscaled_delta_time(), 0.1, 1e-9);
    EXPECT_EQ(world.frame_count(), 10u);
}

TEST_F(TimeTest, AtTimeScaleZeroTimeStandsStillButFramesStillUpdate) {
    Probe& p = probe(world.create_object("P"), "p");
    run_frames(6);
    const double before = world.time();
    const int fixed_before = p.fixed_updates;
    world.set_time_scale(0.0f);
    run_frames(120);
    // Compared exactly, without a tolerance: at scale zero nothing at all may be added to the
    // clock. Updates still come in each frame, 6 + 120 = 126.
    EXPECT_EQ(world.time(), before);
    EXPECT_EQ(world.delta_time(), 0.0);
    EXPECT_EQ(p.fixed_updates, fixed_before);
    EXPECT_EQ(p.updates, 126);
    EXPECT_NEAR(world.unscaled_time(), 126 * frame_seconds, 1e-9);

    // A negative scale is taken as zero.
    world.set_time_scale(-1.0f);  // no running backwards
    EXPECT_EQ(world.time_scale(), 0.0f);
}

TEST_F(TimeTest, FixedStepsOfTwoHundredthsOfScaledTime) {
    struct Case {
        double frame;
        int frames;
        float scale;
        int fixed_updates;
    };
    // Expected steps are frame * frames * scale / 0.02, rounded down. Three frames of 0.01 s give
    // 0.03 s and so one step, and the fourth completes a second one, because the remainder carries
    // over between frames. A single long frame of 0.1 s runs five steps at once.
    for (const Case& c :
         {Case{frame_seconds, 60, 1.0f, 50}, Case{0.1, 1, 1.0f, 5}, Case{0.01, 4, 1.0f, 2},
          Case{0.01, 3, 1.0f, 1}, Case{frame_seconds, 60, 0.5f, 25}, Case{0.05, 20, 2.0f, 100},
          Case{frame_seconds, 60, 0.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.frame << " s x " << c.frames << " at " << c.scale);
        // A new world for each case, so that no clock value or leftover part of a step carries
        // over from the case before.
        World fresh;
        fresh.set_time_scale(c.scale);
        auto& counter = fresh.create_object("Counter").add_component<Probe>();
        for (int i = 0; i < c.frames; ++i) fresh.step(c.frame);
        EXPECT_EQ(counter.fixed_updates, c.fixed_updates);
        EXPECT_NEAR(fresh.fixed_time(), c.fixed_updates * World::fixed_step, 1e-9);
    }
}

// The same call, delta_time(), answers differently by caller. A frame of 0.05 s holds two fixed
// steps of 0.02 s, each reported as such, while update sees the whole 0.05.
TEST_F(TimeTest, DeltaTimeIsTheFixedStepInsidePhysicsAndTheFrameDeltaOutside) {
    struct Reader : Behaviour {
        std::vector<double> fixed, frame;
        void fixed_update() override { fixed.push_back(world().delta_time()); }
        void update() override { frame.push_back(world().delta_time()); }
    };
    auto& reader = world.create_object("Reader").add_component<Reader>();
    world.step(0.05);
    // Fatal on failure, since the next line indexes into the list.
    ASSERT_EQ(reader.fixed.size(), 2u);
    EXPECT_DOUBLE_EQ(reader.fixed[0], World::fixed_step);
    ASSERT_EQ(reader.frame.size(), 1u);
    EXPECT_DOUBLE_EQ(reader.frame[0], 0.05);
}

}  // namespace
}  // namespace lf::test
