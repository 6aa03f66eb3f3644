// The clouds' drift: the sky's cover makes their number, each moves with the wind at its speed
// and heading in game time and stays put while time stands, and one leaving the wind's square
// shrinks away before it comes back on the other side, so none pops in or out, even after hours.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/sky.h"
#include "frontend/sky_view.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

class SkyClouds : public WorldTest {
  protected:
    Sky& sky = world.create_object("Sky").add_component<Sky>();
};

TEST_F(SkyClouds, TheCoverMakesTheirNumber) {
    for (const auto& [cover, count] : {std::pair{0.0f, 0}, {0.5f, 20}, {1.0f, 40}}) {
        sky.cloud_cover = cover;
        EXPECT_EQ(SkyView::cloud_count(sky), count) << cover;
    }
}

TEST_F(SkyClouds, TheyDriftWithTheWindInGameTimeAndHoldWhileItStands) {
    sky.cloud_cover = 1.0f;
    sky.drift_speed = 10.0f;
    sky.drift_heading = 90.0f;  // towards +x
    int moved = 0;
    for (int i = 0; i < SkyView::cloud_count(sky); ++i) {
        SCOPED_TRACE(i);
        const SkyView::Cloud a = SkyView::cloud(sky, i, 100.0);
        EXPECT_EQ(SkyView::cloud(sky, i, 100.0).position, a.position) << "held while paused";
        const SkyView::Cloud b = SkyView::cloud(sky, i, 101.0);
        if (b.position.x < a.position.x) continue;  // came round the wind's square
        EXPECT_NEAR(b.position.x - a.position.x, 10.0f, 1e-3f);
        EXPECT_NEAR(b.position.z, a.position.z, 1e-4f);
        EXPECT_EQ(b.position.y, a.position.y);
        ++moved;
    }
    EXPECT_GT(moved, 30);
}

TEST_F(SkyClouds, NoneJumpsWhileItShowsAfterHoursOfPlay) {
    sky.cloud_cover = 1.0f;
    sky.drift_speed = 60.0f;
    sky.drift_heading = 37.0f;
    for (const double start : {0.0, 5.0 * 3600.0}) {
        for (int i = 0; i < SkyView::cloud_count(sky); ++i) {
            SkyView::Cloud last = SkyView::cloud(sky, i, start);
            for (int step = 1; step <= 1400; ++step) {
                const SkyView::Cloud now = SkyView::cloud(sky, i, start + step / 60.0);
                if (glm::distance(now.position, last.position) > 5.0f) {
                    // A cloud comes round only when it has shrunk to nothing.
                    EXPECT_LT(now.scale, 0.05f) << i << " at " << step;
                    EXPECT_LT(last.scale, 0.05f) << i << " at " << step;
                }
                EXPECT_LT(std::abs(now.scale - last.scale), 0.05f) << i << " at " << step;
                last = now;
            }
        }
    }
}

}  // namespace
}  // namespace lf::test
