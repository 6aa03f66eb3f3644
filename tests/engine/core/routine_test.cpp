// Routines: coroutines owned by a behaviour, resumed by the world in scaled time.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene_load.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

// Adds one line to the journal shared by the whole test. Tests read it back with take(), which
// also empties it, so each check sees just what was logged since the previous take().
void note(std::string line) {
    journal().push_back(std::move(line));
}

// The routine bodies under test. They write a line before and after their suspension points, so
// the journal shows both the order of resumption and the frame in which it happened.
class Runner : public Behaviour {
  public:
    Routine wait_then_note(double seconds) {
        note("begin");
        co_await lf::wait(seconds);
        note("end");
    }

    // Suspends n times, once per pass, and logs the frame number each time it runs. Started in
    // frame 1 with n = 2 it gives "frame 1", "frame 2" and "done 3".
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            note("frame " + std::to_string(world().frame_count()));
            co_await next_frame();
        }
        note("done " + std::to_string(world().frame_count()));
    }

    Routine child(double seconds) {
        note("child begin");
        co_await lf::wait(seconds);
        note("child end");
    }

    // The child is awaited directly, without start_routine, so it runs as part of this routine and
    // the line after the co_await has to wait for the child's last line.
    Routine parent() {
        note("parent begin");
        co_await child(0.05);
        note("parent end");
    }

    // Suspends before throwing, so the exception is raised on a later resume and has to travel
    // through the parent's co_await, not out of the call that created the child.
    Routine failing_child() {
        co_await next_frame();
        throw std::runtime_error("child failed");
    }

    Routine catching_parent() {
        try {
            co_await failing_child();
        } catch (const std::runtime_error& e) {
            note(std::string("caught ") + e.what());
        }
        note("parent goes on");
    }

    Routine throws_after_wait() {
        co_await lf::wait(0.02);
        throw std::runtime_error("boom");
    }

    // Covers a stop issued from inside the running body. The body carries on after stop_routine up
    // to its next co_await, and that suspension must be its last, so "after stop" may never be
    // logged.
    Routine stops_itself() {
        co_await next_frame();  // `own` is known once start_routine has returned
        note("before stop");
        stop_routine(own);
        co_await next_frame();
        note("after stop");
    }

    // Set by the test from the result of start_routine. Zero is the id returned for a refused
    // start, so it stands for no routine.
    RoutineId own = 0;
};

// A free routine takes what it needs by value.
Routine await_load(AsyncLoad load) {
    // The parameter lives in the coroutine frame, so it is still valid here and after the
    // co_await, when the call that created the routine has long returned.
    note("waiting for " + load.state()->scene());
    co_await load;
    // The name is read after resuming, so the line tells which scene was open at that moment: the
    // new one after a switch, the old one after a failed load.
    note("resumed in " + world().scene_name());
}

class RoutineTest : public ProbeTest {
  protected:
    // Every call makes a new object with its own Runner. The world owns both, so the reference is
    // good only until the object or the component is destroyed.
    Runner& runner(std::string name = "Runner") {
        return world.create_object(std::move(name)).add_component<Runner>();
    }
};

// No frame is run here: "begin" must already be in the journal when start_routine returns, and the
// routine then counts as running while it is suspended.
TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    Runner& r = runner();
    const RoutineId id = r.start_routine(r.wait_then_note(0.1));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(take(), (Lines{"begin"}));
    EXPECT_TRUE(world.routine_running(id));
}

// Frames last 1/60 s. After five of them 0.083 s have passed, short of 0.1; the sixth reaches the
// target, and reaching it is enough. A finished routine also leaves the world's count.
TEST_F(RoutineTest, WaitResumesAtTheFirstFrameWhoseScaledTimeReachesTheTarget) {
    Runner& r = runner();
    const RoutineId id = r.start_routine(r.wait_then_note(0.1));
    take();
    run_frames(5);  // 0.083 s
    EXPECT_EQ(take(), Lines{});
    run_frames(1);  // 0.1 s
    EXPECT_EQ(take(), (Lines{"end"}));
    EXPECT_FALSE(world.routine_running(id));
    EXPECT_EQ(world.routine_count(), 0u);
}

// Three frames use up 0.05 s of the wait, and the 600 frames at scale zero add nothing. Two more
// reach 0.083 s and the third reaches 0.1 s, so the time waited before the stop still counts.
TEST_F(RoutineTest, WaitDoesNotResumeWhileTimeIsStoppedAndResumesOnceItRunsAgain) {
    Runner& r = runner();
    r.start_routine(r.wait_then_note(0.1));
    take();
    run_frames(3);
    world.set_time_scale(0.0f);
    run_frames(600);
    EXPECT_EQ(take(), Lines{});
    world.set_time_scale(1.0f);
    run_frames(2);
    EXPECT_EQ(take(), Lines{});
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"end"}));
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrameEvenWhenStartedDuringUpdate) {
    struct Starter : Runner {
        bool started = false;
        void update() override {
            // std::exchange sets the flag and returns its old value, so the routine starts in the
            // first update only. Its first line is logged inside that update, and it must not be
            // resumed again within the same frame.
            if (!std::exchange(started, true)) start_routine(frames(2));
        }
    };
    world.create_object("Starter").add_component<Starter>();
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"frame 1"}));
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"frame 2"}));
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"done 3"}));
}

// next_frame counts frames, not scaled time. The routine starts before any frame has run, hence
// "frame 0", and the single frame that follows is enough to finish it.
TEST_F(RoutineTest, WaitingAtTimeScaleZeroStillLetsNextFrameRun) {
    world.set_time_scale(0.0f);
    Runner& r = runner();
    r.start_routine(r.frames(1));
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"frame 0", "done 1"}));
}

// 0.05 s is three frames, so two pass in silence. In the third the child ends and the parent goes
// on at once, without losing a frame between the two lines.
TEST_F(RoutineTest, AwaitingAChildRoutineRunsItToItsEndFirst) {
    Runner& r = runner();
    r.start_routine(r.parent());
    EXPECT_EQ(take(), (Lines{"parent begin", "child begin"}));
    run_frames(2);
    EXPECT_EQ(take(), Lines{});
    run_frames(1);  // 0.05 s
    EXPECT_EQ(take(), (Lines{"child end", "parent end"}));
    EXPECT_EQ(world.routine_count(), 0u);
}

// One frame does it all: the child resumes and throws, the parent catches the exception at its
// co_await and runs on to its end.
TEST_F(RoutineTest, AChildsExceptionReachesTheAwaitingParent) {
    Runner& r = runner();
    r.start_routine(r.catching_parent());
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"caught child failed", "parent goes on"}));
}

// The failing routine wakes at 0.02 s, which the second frame passes (0.033 s). The other one
// belongs to the same behaviour and still gets its six frames, 2 + 4. The journal is not emptied
// in between, so the last check sees both of its lines.
TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Runner& r = runner();
    const RoutineId failing = r.start_routine(r.throws_after_wait());
    const RoutineId other = r.start_routine(r.wait_then_note(0.1));
    run_frames(2);
    EXPECT_TRUE(log().contains("exception in routine: boom"));
    EXPECT_FALSE(world.routine_running(failing));
    EXPECT_TRUE(world.routine_running(other));
    run_frames(4);
    EXPECT_EQ(take(), (Lines{"begin", "end"}));
}

// The child object is inactive only through its parent, and that is enough to end the routine. It
// is ended, not paused: activating the parent again and running far past the 0.05 s brings nothing
// back.
TEST_F(RoutineTest, ARoutineOfAnObjectMadeInactiveNeverResumes) {
    GameObject& parent = world.create_object("Parent");
    Runner& r = world.create_object("Child", &parent).add_component<Runner>();
    const RoutineId id = r.start_routine(r.wait_then_note(0.05));
    take();
    parent.set_active(false);
    EXPECT_FALSE(world.routine_running(id));
    parent.set_active(true);
    run_for(1.0);
    EXPECT_EQ(take(), Lines{});
}

// Unlike deactivating the object, set_enabled(false) leaves the routine's wait running, and it
// ends on time in the third frame.
TEST_F(RoutineTest, DisablingTheBehaviourAloneDoesNotStopItsRoutines) {
    Runner& r = runner();
    r.start_routine(r.wait_then_note(0.05));
    take();
    r.set_enabled(false);
    run_frames(3);
    EXPECT_EQ(take(), (Lines{"end"}));
}

// Covers both ways to lose an owner: the whole object destroyed, and one component removed from an
// object that stays. The sibling on that object must keep its routine; its 100 frames outlast the
// one second run here (60 frames), so exactly one routine is left.
TEST_F(RoutineTest, ARoutineWhoseOwnerIsDestroyedNeverResumes) {
    Runner& r = runner();
    GameObject& other = world.create_object("Other");
    Runner& kept = other.add_component<Runner>();
    Runner& removed = other.add_component<Runner>();
    r.start_routine(r.wait_then_note(0.05));
    removed.start_routine(removed.wait_then_note(0.05));
    kept.start_routine(kept.frames(100));
    take();
    world.destroy(r.game_object());
    world.destroy(removed);
    run_for(1.0);
    for (const auto& line : take()) EXPECT_NE(line, "end");
    EXPECT_EQ(world.routine_count(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnErrorLine) {
    Runner& r = runner("Sleeper");
    r.game_object().set_active(false);
    // Calling the coroutine creates its frame, but the body does not start until start_routine
    // runs it. That is why a refused start leaves no "begin" in the journal.
    EXPECT_EQ(r.start_routine(r.wait_then_note(0.0)), 0u);
    EXPECT_EQ(take(), Lines{});  // the body never ran
    // Fatal on failure, because back() on an empty container is undefined.
    ASSERT_FALSE(log().lines().empty());
    EXPECT_EQ(log().lines().back().text,
              "Coroutine couldn't be started because the game object 'Sleeper' is inactive!");
    EXPECT_EQ(log().lines().back().level, LogLevel::error);
    EXPECT_EQ(world.routine_count(), 0u);
}

// Both routines wait equally long, so a single "end" shows that the id picked out just one of
// them.
TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    Runner& r = runner();
    const RoutineId stopped = r.start_routine(r.wait_then_note(0.05));
    const RoutineId running = r.start_routine(r.wait_then_note(0.05));
    take();
    r.stop_routine(stopped);
    EXPECT_FALSE(world.routine_running(stopped));
    EXPECT_TRUE(world.routine_running(running));
    run_frames(3);
    EXPECT_EQ(take(), (Lines{"end"}));

    r.start_routine(r.wait_then_note(0.05));
    r.start_routine(r.frames(10));
    r.stop_all_routines();
    // Drops the lines the two routines wrote while starting. The 20 frames that follow would be
    // enough for both the 0.05 s wait and the ten frames to finish.
    take();
    run_frames(20);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    Runner& r = runner();
    // The id is stored before any frame runs, and the routine does not read it until its first
    // resume. The first frame brings the stop; the other two would expose a routine that came
    // back.
    r.own = r.start_routine(r.stops_itself());
    run_frames(3);
    EXPECT_EQ(take(), (Lines{"before stop"}));
    EXPECT_EQ(world.routine_count(), 0u);
}

TEST_F(RoutineTest, ARoutineAwaitingAnAsyncLoadResumesAfterTheSwitch) {
    open("test/core_First");
    GameObject& keeper = object("Keeper");
    // The routine belongs to the Runner on Keeper, although its body is a free function. Without
    // this mark the switch would destroy the owner, and the routine would never resume.
    world.keep_across_loads(keeper);
    Runner& r = keeper.add_component<Runner>();
    AsyncLoad load = world.load_scene_async("test/core_Second");
    r.start_routine(await_load(load));
    EXPECT_EQ(take(), (Lines{"waiting for test/core_Second"}));
    run_frames(2);  // built, then switched at the end of the second frame
    EXPECT_TRUE(load.is_done());
    // The switch comes at the end of the second frame, after routines have had their turn, so the
    // load is already done while the awaiting routine resumes only in the third frame.
    EXPECT_EQ(take(), Lines{});
    run_frames(1);
    EXPECT_EQ(take(), (Lines{"resumed in test/core_Second"}));
}

// A failed load also counts as done, otherwise the routine would wait forever. The awaiting code
// gets no exception and has to ask failed() itself. Keeper needs no mark here, since no switch
// takes place.
TEST_F(RoutineTest, ARoutineAwaitingAFailedLoadResumesAndTheSceneStays) {
    open("test/core_First");
    Runner& r = object("Keeper").add_component<Runner>();
    AsyncLoad load = world.load_scene_async("test/core_NoSuchScene");
    r.start_routine(await_load(load));
    run_frames(3);
    EXPECT_TRUE(load.is_done());
    EXPECT_TRUE(load.state()->failed());
    EXPECT_EQ(take(), (Lines{"waiting for test/core_NoSuchScene", "resumed in test/core_First"}));
    EXPECT_NE(world.find("Stage"), nullptr);
}

}  // namespace
}  // namespace lf::test
