// Scheduled calls: invoke() and invoke_repeating() in scaled time, kept under published names.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Names = std::vector<std::string>;

class Timer : public Behaviour {
  public:
    int fired = 0;
    int ticks = 0;
    void Fire() {
        ++fired;
        journal().push_back("Fire");
    }
    void Tick() {
        ++ticks;
        journal().push_back("Tick");
    }
    // Left out of operations() on purpose, so a test can show that invoke refuses it.
    void Unpublished() {}
    void FireAndCancelTicks() {
        ++fired;
        // Cancels by published name from inside a scheduled call, while the calls are being run.
        cancel_invoke("Tick");
    }

    // The names given here are the ones that scheduled_calls lists and that is_invoking and
    // cancel_invoke take.
    template <class V>
    static void operations(V& v) {
        v.op("Fire", &Timer::Fire);
        v.op("Tick", &Timer::Tick);
        v.op("FireAndCancelTicks", &Timer::FireAndCancelTicks);
    }
};

class InvokeTest : public ProbeTest {
  protected:
    // Each call makes a new object, all with the same name, so two timers in one test are separate
    // owners.
    Timer& timer() { return world.create_object("Timer").add_component<Timer>(); }
};

TEST_F(InvokeTest, RunsOnceAfterTheDelayAndIsKeptUnderItsName) {
    Timer& t = timer();
    t.invoke(&Timer::Fire, 0.5);
    EXPECT_TRUE(t.is_invoking("Fire"));
    EXPECT_TRUE(t.is_invoking());
    EXPECT_FALSE(t.is_invoking("Tick"));
    EXPECT_EQ(world.scheduled_calls(t), Names{"Fire"});
    // At 60 frames a second, 29 frames are about 0.483 s, just short of the delay. The next one
    // reaches it.
    run_frames(29);
    EXPECT_EQ(t.fired, 0);
    run_frames(1);  // 0.5 s
    EXPECT_EQ(t.fired, 1);
    EXPECT_FALSE(t.is_invoking("Fire"));
    run_for(1.0);
    EXPECT_EQ(t.fired, 1);
}

TEST_F(InvokeTest, ANoDelayCallWaitsForTheNextFrame) {
    Timer& t = timer();
    t.invoke(&Timer::Fire, 0.0);
    EXPECT_EQ(t.fired, 0);
    run_frames(1);
    EXPECT_EQ(t.fired, 1);
}

// At scale 0 the delay does not advance at all. At half speed each frame adds 1/120 s, so the
// twelfth reaches 0.1 s.
TEST_F(InvokeTest, TheDelayIsScaledTime) {
    Timer& t = timer();
    t.invoke(&Timer::Fire, 0.1);
    world.set_time_scale(0.0f);
    run_for(5.0);
    EXPECT_EQ(t.fired, 0);
    world.set_time_scale(0.5f);
    run_frames(11);  // 0.092 s of scaled time
    EXPECT_EQ(t.fired, 0);
    run_frames(1);
    EXPECT_EQ(t.fired, 1);
}

// The calls are scheduled out of order. By due time they are Fire at 0.1, the repeating Tick at
// 0.2 and the single Tick at 0.3. Two calls of the same method are listed separately.
TEST_F(InvokeTest, ScheduledCallsAreListedSoonestFirst) {
    Timer& t = timer();
    t.invoke(&Timer::Tick, 0.3);
    t.invoke(&Timer::Fire, 0.1);
    t.invoke_repeating(&Timer::Tick, 0.2, 1.0);
    EXPECT_EQ(world.scheduled_calls(t), (Names{"Fire", "Tick", "Tick"}));
    Timer& other = timer();
    EXPECT_EQ(world.scheduled_calls(other), Names{});
}

TEST_F(InvokeTest, CancelInvokeByNameOrAll) {
    Timer& t = timer();
    Timer& other = timer();
    t.invoke(&Timer::Fire, 0.1);
    t.invoke(&Timer::Tick, 0.1);
    // Same method name and delay, different owner: cancelling Fire on t must leave this one to
    // run.
    other.invoke(&Timer::Fire, 0.1);
    t.cancel_invoke("Fire");
    EXPECT_EQ(world.scheduled_calls(t), Names{"Tick"});
    run_for(0.2);
    EXPECT_EQ(t.fired, 0);
    EXPECT_EQ(t.ticks, 1);
    EXPECT_EQ(other.fired, 1);

    t.invoke(&Timer::Fire, 0.1);
    t.invoke_repeating(&Timer::Tick, 0.1, 0.1);
    // Without a name both the single and the repeating call go, so the counts from the first half
    // stay as they were.
    t.cancel_invoke();
    EXPECT_FALSE(t.is_invoking());
    run_for(1.0);
    EXPECT_EQ(t.fired, 0);
    EXPECT_EQ(t.ticks, 1);
}

TEST_F(InvokeTest, InvokeRepeatingRunsAtTheIntervalUntilCancelled) {
    Timer& t = timer();
    t.invoke_repeating(&Timer::Tick, 0.1, 0.2);
    run_for(1.0);  // 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(t.ticks, 5);
    EXPECT_TRUE(t.is_invoking("Tick"));
    // Due at 1.05 s in all, before the sixth Tick at 1.1 s. The count therefore stays at 5, and
    // nothing is left scheduled once this single call has run.
    t.invoke(&Timer::FireAndCancelTicks, 0.05);  // a call may cancel others
    run_for(1.0);
    EXPECT_EQ(t.ticks, 5);
    EXPECT_EQ(t.fired, 1);
    EXPECT_FALSE(t.is_invoking());
}

// One timer loses its whole object, the other only its component. In both cases the calls still
// waiting, single or repeating, must go with their owner.
TEST_F(InvokeTest, NoCallAfterTheOwnerIsDestroyed) {
    Timer& on_object = timer();
    Timer& alone = timer();
    on_object.invoke(&Timer::Fire, 0.1);
    alone.invoke_repeating(&Timer::Tick, 0.1, 0.1);
    world.destroy(on_object.game_object());
    world.destroy(alone);
    run_for(1.0);
    EXPECT_EQ(take(), Names{});
    EXPECT_EQ(world.roots().size(), 1u);  // the object that only lost its Timer stays
}

TEST_F(InvokeTest, InvokingAMethodThatIsNotPublishedIsRefused) {
    Timer& t = timer();
    EXPECT_THROW(t.invoke(&Timer::Unpublished, 0.1), std::logic_error);
    // The refused call leaves nothing behind in the schedule.
    EXPECT_FALSE(t.is_invoking());
}

}  // namespace
}  // namespace lf::test
