// Effects in the window, driven by window script steps: a shot at a wall leaves a dark hole that
// outlasts its dust, the pause holds the dust where it is, a beam held on the eye is a thin line
// (and one far off still shows), the bomb going off fills its place with fire, dust off the
// desert's sand is sand-coloured, and a missile's blast leaves a scorch on the ground.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"
#include "tests/frontend/window_fixture.h"

namespace lf::test {
namespace {

class EffectsWindowTest : public WindowTest {
  protected:
    void start_mission() {
        world().prefs().set_int(std::string(Saved_Keys::Madikit), 9);
        open("GamePlayRegion01");
        script("mouse click Start\nwait 0.3\n");
    }
    static int brightness(std::uint32_t rgb) {
        return static_cast<int>(((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff));
    }
    // Pixels of the box around the middle that turned darker by more than `by` (summed over
    // the channels).
    static int darkened(const Picture& before, const Picture& after, int half, int by) {
        int found = 0;
        for (int y = 360 - half; y < 360 + half; ++y) {
            for (int x = 640 - half; x < 640 + half; ++x)
                found += brightness(before.rgb(x, y)) - brightness(after.rgb(x, y)) > by ? 1 : 0;
        }
        return found;
    }
    LineRenderer& beam(glm::vec3 from, glm::vec3 to, std::string name) {
        auto& line = world().create_object(std::move(name)).add_component<LineRenderer>();
        line.positions = {from, to};
        line.start_width = line.end_width = 0.05f;
        line.start_color = line.end_color = Color{0.0f, 1.0f, 0.0f, 1.0f};
        return line;
    }
};

TEST_F(EffectsWindowTest, AShotAtAWallLeavesADarkHoleThatOutlastsItsDust) {
    start_mission();
    // The player 5 units from the crate beside the bomb, looking at its side.
    script("move //PlayerController 27 1 -40\nlook //Camera 32 1.2 -43\nwait 0.5\n");
    const Picture before = game().picture();
    script("mouse click 640 360\nmouse down\nwait 0.05\nmouse up\n");
    ASSERT_FALSE(game().particles().holes().empty()) << "the shot struck the crate";
    ASSERT_FALSE(game().particles().particles().empty());
    const Picture dusty = game().picture();
    EXPECT_GT(count_near(dusty, {600, 320, 80, 80}, 0xB4AA94, 40) -
                  count_near(before, {600, 320, 80, 80}, 0xB4AA94, 40),
              0)
        << "dust the colour of the wall rises round the hole";
    script("wait 1.5\n");
    const Picture after = game().picture();
    // The hole is 5 to 7.5 cm across at 5 units: some 12 px wide round the crosshair.
    EXPECT_GT(darkened(before, after, 10, 120), 30) << "a dark hole where the shot struck";
    EXPECT_LT(darkened(before, after, 60, 120), darkened(before, after, 10, 120) + 30)
        << "nothing else darkened: the dust has gone";
}

TEST_F(EffectsWindowTest, ThePauseHoldsTheDustInTheAir) {
    start_mission();
    script("move //PlayerController 27 1 -40\nlook //Camera 32 1.2 -43\nwait 0.5\n");
    // Paused as the pause panel pauses (its panel would cover the view here).
    script("mouse click 640 360\nmouse down\nwait 0.05\nmouse up\ntimescale 0\n");
    ASSERT_EQ(world().time_scale(), 0.0f);
    const std::size_t live = game().particles().particles().size();
    ASSERT_GT(live, 0u);
    const Picture paused = game().picture();
    script("wait 1.5\n");
    EXPECT_EQ(game().particles().particles().size(), live);
    const Picture later = game().picture();
    int changed = 0;
    for (int y = 260; y < 460; ++y) {
        for (int x = 540; x < 740; ++x) changed += paused.rgb(x, y) != later.rgb(x, y) ? 1 : 0;
    }
    EXPECT_EQ(changed, 0) << "the dust round the hole stands still";
}

TEST_F(EffectsWindowTest, ABeamHeldOnTheEyeIsAThinLineAndOneFarOffStillShows) {
    start_mission();
    script("wait 0.2\n");
    const Transform& eye = world().find("Camera")->transform();
    const glm::vec3 at = eye.position();
    // A guard's sight 10 units ahead and to the right, held on the player's chest.
    beam(at + eye.forward() * 10.0f + eye.right() * 1.5f, at - eye.up() * 0.3f, "NearBeam");
    // Another across the view 80 units off, well above the horizon.
    beam(at + eye.forward() * 80.0f + eye.up() * 12.0f - eye.right() * 20.0f,
         at + eye.forward() * 80.0f + eye.up() * 12.0f + eye.right() * 20.0f, "FarBeam");
    script("wait 0.05\n");
    const Picture p = game().picture();
    int widest_row = 0;
    int near_rows = 0;
    for (int y = 362; y < 720; ++y) {
        const int row = count_near(p, {640, static_cast<float>(y), 640, 1}, 0x00FF00, 70);
        widest_row = std::max(widest_row, row);
        near_rows += row > 0 ? 1 : 0;
    }
    EXPECT_GT(near_rows, 100) << "the near beam runs down the lower right of the screen";
    EXPECT_LE(widest_row, 6) << "and is a few pixels wide, not a wedge";
    int widest_column = 0;
    int far_columns = 0;
    for (int x = 0; x < 1280; ++x) {
        const int column = count_near(p, {static_cast<float>(x), 120, 1, 230}, 0x00FF00, 70);
        widest_column = std::max(widest_column, column);
        far_columns += column > 0 ? 1 : 0;
    }
    EXPECT_GT(far_columns, 200) << "the far beam shows across the view";
    EXPECT_LE(widest_column, 4);
}

TEST_F(EffectsWindowTest, TheBombGoingOffFillsItsPlaceWithFire) {
    start_mission();
    script("move //PlayerController 24 1 -37\nlook //Camera 35 1 -30\nwait 0.3\n");
    auto warm = [](const Picture& p) {
        int found = 0;
        for (int y = 260; y < 460; ++y) {
            for (int x = 540; x < 740; ++x) {
                const std::uint32_t c = p.rgb(x, y);
                const int r = static_cast<int>((c >> 16) & 0xff);
                const int b = static_cast<int>(c & 0xff);
                found += r > 200 && r - b > 50 ? 1 : 0;
            }
        }
        return found;
    };
    const int before = warm(game().picture());
    script("call GameController.BombBlast\nwait 0.1\n");
    EXPECT_GT(warm(game().picture()), before + 4000) << "fire over the bomb's place";
}

TEST_F(EffectsWindowTest, DustOffTheDesertsSandIsSandColoured) {
    world().prefs().set_int(std::string(Saved_Keys::Madikit), 9);
    open("GamePlayRegion03");
    script("mouse click Start\nwait 0.3\n");
    // Looking down at the sand 5 units ahead.
    script("move //PlayerController 0 1 -45\nlook //Camera 0 0 -41\nwait 0.5\n");
    const Picture before = game().picture();
    script("mouse click 640 360\nmouse down\nwait 0.05\nmouse up\nwait 0.05\n");
    const Picture dusty = game().picture();
    // The pixels the dust changed, and how warm they are (red over blue), against the sand's own.
    int changed = 0;
    long warm_dust = 0, warm_sand = 0;
    for (int y = 260; y < 460; ++y) {
        for (int x = 540; x < 740; ++x) {
            const std::uint32_t a = before.rgb(x, y);
            const std::uint32_t b = dusty.rgb(x, y);
            if (std::abs(brightness(a) - brightness(b)) < 24) continue;
            ++changed;
            warm_sand += static_cast<int>((a >> 16) & 0xff) - static_cast<int>(a & 0xff);
            warm_dust += static_cast<int>((b >> 16) & 0xff) - static_cast<int>(b & 0xff);
        }
    }
    ASSERT_GT(changed, 60) << "dust rose where the shot struck";
    EXPECT_GT(warm_dust / changed, 45) << "tan, not concrete's grey";
    EXPECT_GT(warm_dust, warm_sand / 2);
}

TEST_F(EffectsWindowTest, AMissilesBlastLeavesAScorchOnTheGround) {
    start_mission();
    // Looking down at a spot of the yard's ground 6 units ahead.
    script("move //PlayerController 24 1 -37\nlook //Camera 30 0 -37\nwait 0.3\n");
    const Picture before = game().picture();
    GameObject* missile =
        world().instantiate("EnemyMissile", glm::vec3(30, 0.3f, -37), glm::quat(1, 0, 0, 0));
    ASSERT_NE(missile, nullptr);
    script("call ExplosiveDamage.Explode\nwait 0.1\n");
    ASSERT_FALSE(game().particles().scorches().empty());
    // The fire and smoke gone, the mark stays.
    script("wait 4.5\n");
    const Picture after = game().picture();
    EXPECT_GT(darkened(before, after, 30, 150), 600) << "a dark scorch where the missile burst";
    int far_off = 0;
    for (int y = 420; y < 600; ++y) {
        for (int x = 200; x < 400; ++x)
            far_off += brightness(before.rgb(x, y)) - brightness(after.rgb(x, y)) > 150 ? 1 : 0;
    }
    EXPECT_LT(far_off, 20) << "and nothing dark left far from it";
}

}  // namespace
}  // namespace lf::test
