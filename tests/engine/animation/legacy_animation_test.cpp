// LegacyAnimation: playing by name without restarting, clips ending after their length or
// looping, the default clip, stop, and unknown names.
#include <gtest/gtest.h>

#include "engine/animation/legacy_animation.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

class LegacyAnimationTest : public WorldTest {
  protected:
    LegacyAnimation& dummy() {
        open("test/anim_Soldier");
        LegacyAnimation* a = object("Dummy").get_component<LegacyAnimation>();
        if (!a) throw std::runtime_error("no animation");
        return *a;
    }
};

TEST_F(LegacyAnimationTest, TheDefaultClipPlaysAutomaticallyAndLoops) {
    LegacyAnimation& a = dummy();
    EXPECT_TRUE(a.is_playing("DummyUp"));
    run_for(2.0);  // four lengths
    EXPECT_TRUE(a.is_playing("DummyUp"));
    EXPECT_LT(a.time(), 0.5);
}

TEST_F(LegacyAnimationTest, PlayingAClipThatPlaysDoesNotRestartIt) {
    LegacyAnimation& a = dummy();
    EXPECT_TRUE(a.play("DummyDown"));
    EXPECT_FALSE(a.is_playing("DummyUp"));  // one clip at a time
    // Played every frame, as a shot dummy does: it still ends one length after the first play.
    for (int frame = 1; frame <= 59; ++frame) {
        run_frames(1);
        ASSERT_TRUE(a.play("DummyDown"));
        ASSERT_NEAR(a.time(), frame * frame_seconds, 1e-9) << frame;
    }
    run_frames(1);
    EXPECT_FALSE(a.is_playing());
    EXPECT_FALSE(a.is_playing("DummyDown"));
}

TEST_F(LegacyAnimationTest, StopThenPlayStartsTheDefaultClipAgain) {
    LegacyAnimation& a = dummy();
    run_for(0.3);
    a.stop();
    EXPECT_FALSE(a.is_playing());
    run_frames(5);
    EXPECT_FALSE(a.is_playing());
    EXPECT_TRUE(a.play_default());
    EXPECT_TRUE(a.is_playing("DummyUp"));
    EXPECT_EQ(a.time(), 0.0);
    ASSERT_TRUE(world.types().call(a, "Stop", {}));
    EXPECT_EQ(world.types().call(a, "IsPlaying", {}), Value(false));
    ASSERT_TRUE(world.types().call(a, "Play", {}));
    EXPECT_TRUE(a.is_playing("DummyUp"));
    ASSERT_TRUE(world.types().call(a, "PlayClip", std::string("DummyDown")));
    EXPECT_TRUE(a.is_playing("DummyDown"));
}

TEST_F(LegacyAnimationTest, ClipsRunInScaledTime) {
    LegacyAnimation& a = dummy();
    a.play("DummyDown");
    world.set_time_scale(0.0f);
    run_for(3.0);
    EXPECT_TRUE(a.is_playing("DummyDown"));
    world.set_time_scale(1.0f);
    run_for(1.0);
    EXPECT_FALSE(a.is_playing());
}

TEST_F(LegacyAnimationTest, AnUnknownClipOrNoDefaultPlaysNothing) {
    LegacyAnimation& a = world.create_object("Camera").add_component<LegacyAnimation>();
    EXPECT_FALSE(a.is_playing());  // play_automatically without a default clip
    EXPECT_FALSE(a.play_default());
    EXPECT_FALSE(a.play("Pan"));
    EXPECT_FALSE(a.is_playing());
    EXPECT_TRUE(log().contains("animation Camera has no clip \"Pan\""));
}

}  // namespace
}  // namespace lf::test
