// The sky in the window: the sun's disc shows where the scene's sky puts it, and the ground is
// lit from there; the clouds drift in game time and the pause holds them; a night sky shows its
// stars. The scene's sun stands due north (+z), 20 degrees up, in a clear pale-blue sky.
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

int distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0})
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    return sum;
}

int brightness(std::uint32_t c) {
    return static_cast<int>(((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff));
}

// Turns the eye (1.7 up) towards `heading` degrees round from +z, `elevation` up.
std::string look(float heading, float elevation) {
    const float h = heading * 3.14159265f / 180.0f, e = elevation * 3.14159265f / 180.0f;
    return "look //Eye " + std::to_string(100.0f * std::cos(e) * std::sin(h)) + " " +
           std::to_string(1.7f + 100.0f * std::sin(e)) + " " +
           std::to_string(100.0f * std::cos(e) * std::cos(h)) + "\n";
}

int pixels_changed(const Picture& a, const Picture& b) {
    int changed = 0;
    for (int y = 0; y < a.height; y += 4)
        for (int x = 0; x < a.width; x += 4) changed += a.rgb(x, y) != b.rgb(x, y);
    return changed;
}

constexpr std::uint32_t sun_color = 0xfff2cc;

TEST_F(WindowTest, TheSunShowsWhereTheSkyPutsItAndLightsTheGroundFromThere) {
    open("test/window_Sky");
    const auto middle = [this] {
        const Picture p = game().picture();
        return p.rgb(p.width / 2, p.height / 2);
    };
    script(look(0, 20));
    EXPECT_LT(distance(middle(), sun_color), 40) << std::hex << middle();
    // A quarter turn away, at the same height, is the sky's blue.
    script(look(90, 20));
    const std::uint32_t east = middle();
    EXPECT_GT(distance(east, sun_color), 90) << std::hex << east;
    EXPECT_GT(east & 0xff, (east >> 16) & 0xff) << std::hex << east;
    script("set Sky.sun_heading 90\n" + look(90, 20));
    EXPECT_LT(distance(middle(), sun_color), 40) << "the sun moved east, " << std::hex << middle();

    // The floor under a high sun is brighter than under one near the horizon.
    script("set Sky.sun_elevation 80\nlook //Eye 0 0 6\nwait 0.1");
    const int high = brightness(middle());
    script("set Sky.sun_elevation 5\nwait 0.1");
    const int low = brightness(middle());
    EXPECT_GT(high, low + 60) << high << " " << low;
}

TEST_F(WindowTest, CloudsDriftInGameTimeAndThePauseHoldsThem) {
    open("test/window_Sky");
    script("set Sky.cloud_cover 1\n" + look(30, 50));
    const Picture before = game().picture();
    run_for(1.0);
    const Picture drifted = game().picture();
    EXPECT_GT(pixels_changed(before, drifted), 50) << "the clouds moved";
    script("timescale 0");
    const Picture paused = game().picture();
    run_for(1.0);
    EXPECT_EQ(pixels_changed(paused, game().picture()), 0) << "held while paused";
}

TEST_F(WindowTest, ANightSkyShowsItsStars) {
    open("test/window_Sky");
    const auto bright_points = [this] {
        const Picture p = game().picture();
        int points = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) points += brightness(p.rgb(x, y)) > 300;
        return points;
    };
    script("set Fog.color [0.02, 0.03, 0.06, 1]\nset Sky.zenith [0.01, 0.01, 0.03, 1]\n" +
           look(200, 45));
    EXPECT_EQ(bright_points(), 0);
    script("set Sky.stars 3000\nwait 0.1");
    EXPECT_GT(bright_points(), 40);
}

}  // namespace
}  // namespace lf::test
