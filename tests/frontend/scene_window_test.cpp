#include <algorithm>
#include <cmath>
#include <tuple>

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

}  // namespace
}  // namespace lf::test
