// The missile launcher: fire rate, ammunition and spread, through its published Shoot.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "kits/weapons/missile_launcher.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using weapons::MissileLauncher;

class LauncherTest : public WorldTest {
  protected:
    MissileLauncher& launcher(float fire_rate, int ammunition, float spread = 0.0f) {
        GameObject& body = world.create_object("Gunner");
        GameObject& muzzle = world.create_object("Muzzle", &body);
        muzzle.transform().local_position = {1, 2, 3};
        muzzle.transform().set_local_euler_angles({10, 70, 0});
        auto& l = body.add_component<MissileLauncher>();
        l.missile = {"test/weapons_Round"};
        l.spawn_point = Ref<GameObject>(muzzle);
        l.fire_rate = fire_rate;
        l.ammunition = ammunition;
        l.spread = spread;
        return l;
    }

    bool shoot(MissileLauncher& l) { return world.send_message(l.game_object(), "Shoot"); }

    std::vector<GameObject*> missiles() const {
        std::vector<GameObject*> found;
        for (const auto& root : world.roots()) {
            if (root->name() == "weapons_Round(Clone)") found.push_back(root.get());
        }
        return found;
    }
};

TEST_F(LauncherTest, ShotsWaitForTheFireRate) {
    auto& l = launcher(0.5f, 10);
    struct Step {
        double wait;
        bool fires;
    };
    // Times after the first shot: 0, 0.25, 0.45 refused; 0.5 fires; 0.5 + 0.25 refused again.
    const Step steps[] = {{0.0, true},  {0.0, false},  {0.25, false}, {0.2, false},
                          {0.05, true}, {0.25, false}, {0.25, true}};
    int fired = 0;
    for (const Step& s : steps) {
        run_for(s.wait);
        SCOPED_TRACE(world.time());
        EXPECT_EQ(l.Shoot(), s.fires);
        if (s.fires) ++fired;
    }
    EXPECT_EQ(missiles().size(), static_cast<std::size_t>(fired));
}

TEST_F(LauncherTest, FireRateRunsInScaledTime) {
    auto& l = launcher(0.5f, 10);
    ASSERT_TRUE(l.Shoot());
    world.set_time_scale(0.0f);
    run_for(2.0);
    EXPECT_FALSE(l.Shoot());
    world.set_time_scale(1.0f);
    run_for(0.5);
    EXPECT_TRUE(l.Shoot());
}

TEST_F(LauncherTest, RefusesOnceOutOfAmmunition) {
    auto& l = launcher(0.0f, 3);
    EXPECT_TRUE(shoot(l));
    EXPECT_TRUE(shoot(l));
    EXPECT_TRUE(shoot(l));
    EXPECT_FALSE(l.Shoot());
    run_for(1.0);
    EXPECT_FALSE(l.Shoot());
    EXPECT_EQ(l.ammunition, 0);
    EXPECT_EQ(missiles().size(), 3u);
}

TEST_F(LauncherTest, AMissingTemplateSpendsNothing) {
    auto& l = launcher(1.0f, 2);
    l.missile = {"test/weapons_NoSuchMissile"};
    EXPECT_FALSE(l.Shoot());
    EXPECT_EQ(l.ammunition, 2);
    EXPECT_FALSE(l.reloading());
}

TEST_F(LauncherTest, MissilesLeaveTheSpawnPointWithinTheSpread) {
    for (float spread : {0.0f, 4.0f, 30.0f}) {
        SCOPED_TRACE(spread);
        for (GameObject* m : missiles()) world.destroy(*m);
        run_frames(1);
        auto& l = launcher(0.0f, 300, spread);
        const Transform& muzzle = l.spawn_point->transform();
        float widest = 0.0f;
        int left = 0, right = 0, up = 0, down = 0;
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(l.Shoot());
        for (GameObject* m : missiles()) {
            const Transform& t = m->transform();
            const float across = glm::dot(t.forward(), muzzle.right());
            const float rise = glm::dot(t.forward(), muzzle.up());
            left += across < -1e-3f;
            right += across > 1e-3f;
            down += rise < -1e-3f;
            up += rise > 1e-3f;
            EXPECT_NEAR(glm::distance(t.position(), muzzle.position()), 0.0f, 1e-4f);
            const float cosine = glm::clamp(glm::dot(t.forward(), muzzle.forward()), -1.0f, 1.0f);
            const float angle = glm::degrees(std::acos(cosine));
            EXPECT_LE(angle, spread + 0.05f);
            widest = std::max(widest, angle);
        }
        // The spread is used, not just allowed: some missiles lean out near its edge.
        EXPECT_GE(widest, spread * 0.9f);
        if (spread > 0.0f) {
            // Around forward in every direction, not toward one side.
            EXPECT_GT(left, 50);
            EXPECT_GT(right, 50);
            EXPECT_GT(up, 50);
            EXPECT_GT(down, 50);
        }
        world.destroy(l.game_object());
    }
}

}  // namespace
}  // namespace lf::test
