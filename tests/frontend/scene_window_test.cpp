#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/config/settings.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

int distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    }
    return sum;
}

TEST_F(WindowTest, ALevelShowsItsGroundUnderTheSkyAndTheDistanceFadesIntoTheFog) {
    open("test/level_Yard");
    const Picture p = game().picture();
    const std::uint32_t sky = p.rgb(p.width / 2, 2);
    const std::uint32_t near_ground = p.rgb(p.width / 2, p.height - 2);
    // The yard's far wall line sits above the middle; just under it is the far floor.
    const std::uint32_t far_ground = p.rgb(p.width / 2, p.height * 2 / 5);
    EXPECT_GT(distance(near_ground, sky), 40) << "the near floor stands out from the sky";
    EXPECT_LT(distance(far_ground, sky), distance(near_ground, sky))
        << "the far floor is nearer the fog's colour than the near floor";
}

TEST_F(WindowTest, TheSkyTakesTheFogsColourAndACameraDrawsIntoItsRenderTextureWithoutHaze) {
    // A red fog; a camera 80 units above the floor draws into "map", which the mini-map shows.
    open("test/window_Map");
    run_frames(1);
    const Picture p = game().picture();
    // The eye looks level: just above the middle is the horizon, where the sky is the fog; the
    // sky overhead deepens from it.
    EXPECT_LT(distance(p.rgb(p.width / 2, p.height / 2 - 12), 0xcc3333), 12)
        << "the sky is the fog";
    EXPECT_LT(p.rgb(p.width / 2, 2) >> 16, 0xccu) << "deeper overhead";
    // The middle of the mini-map (40, 60, 128 x 128 on the 1280 x 720 screen) shows the floor:
    // not the red of the fog, nor the blue of the map camera's background.
    const float scale = static_cast<float>(p.width) / 1280.0f;
    const std::uint32_t map = p.rgb(static_cast<int>(104 * scale), static_cast<int>(124 * scale));
    EXPECT_GT(distance(map, 0xcc3333), 60) << std::hex << map;
    EXPECT_GT(distance(map, 0x0000ff), 60) << std::hex << map;
    const auto [r, g, b] = std::tuple{(map >> 16) & 0xff, (map >> 8) & 0xff, map & 0xff};
    EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 40u)
        << "a grey floor, " << std::hex << map;
    EXPECT_GT(std::min({r, g, b}), 0x60u)
        << "the lit floor, not a dark stand-in, " << std::hex << map;
}

TEST_F(WindowTest, AtALowerRenderScaleTheViewStillFillsTheWindow) {
    open("test/level_Yard");
    const Picture full = game().picture();
    auto& settings = world().service<Settings>();
    struct Case {
        double wanted;
        float kept;
    };
    for (const Case c : {Case{0.5, 0.5f}, Case{0.1, 0.25f}, Case{7.0, 1.0f}}) {
        SCOPED_TRACE(c.wanted);
        ASSERT_EQ(settings.set("window.render_scale", c.wanted), "");
        EXPECT_EQ(game().render_scale(), c.kept);
    }
    ASSERT_EQ(settings.set("window.render_scale", 0.5), "");
    run_frames(1);
    const Picture half = game().picture();
    ASSERT_EQ(half.width, full.width);
    // Sky and floor where they were, in every corner: the smaller picture covers the window.
    for (const auto& [x, y] :
         {std::pair{20, 10}, std::pair{full.width - 20, 10}, std::pair{20, full.height - 10},
          std::pair{full.width - 20, full.height - 10}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_LT(distance(half.rgb(x, y), full.rgb(x, y)), 30);
    }
}

}  // namespace
}  // namespace lf::test
