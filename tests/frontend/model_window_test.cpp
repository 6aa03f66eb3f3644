// Models in the window: a soldier's model shows where it stands, and a wall behind the eye throws
// the sun's shadow over the ground in front of it.
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

// Mean brightness of a block of pixels, 0 to 765.
double brightness(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    int count = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            const std::uint32_t c = p.rgb(x, y);
            sum += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
            ++count;
        }
    }
    return count ? sum / count : 0.0;
}

TEST_F(WindowTest, AModelShowsWhereItStandsAndAWallShadowsTheGroundBeforeTheEye) {
    open("test/window_Models");
    run_frames(2);
    const Picture with_soldier = game().picture();
    const int w = with_soldier.width;
    const int h = with_soldier.height;
    // The soldier stands in the middle: dark fatigues against the pale floor and sky.
    const double body = brightness(with_soldier, w / 2 - 8, h / 2 - 20, w / 2 + 8, h / 2 + 20);
    world().find_path("Soldier")->set_active(false);
    run_frames(2);
    const Picture without = game().picture();
    const double empty = brightness(without, w / 2 - 8, h / 2 - 20, w / 2 + 8, h / 2 + 20);
    EXPECT_LT(body, empty - 60) << "the soldier's model is drawn";

    // The sun falls forward: a tall wall behind the eye shades the near ground.
    const double lit = brightness(without, 0, h * 3 / 4, w, h);
    world().find_path("Tower")->set_active(true);
    run_frames(3);
    const double shaded = brightness(game().picture(), 0, h * 3 / 4, w, h);
    EXPECT_LT(shaded, lit - 40) << "the near ground lies in the wall's shadow";
}

}  // namespace
}  // namespace lf::test
