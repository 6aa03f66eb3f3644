#include <cmath>

#include "tests/frontend/window/window_fixture.h"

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

}  // namespace
}  // namespace lf::test
