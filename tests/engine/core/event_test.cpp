// Event<Args...>: subscription order, unsubscribing one (receiver, operation) pair, and
// receivers that are gone.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

// A receiver whose operations write to the shared journal, so that one list shows who was called,
// with what and in which order. Two of them, leave and invite, change the event's subscriptions
// while it is being raised.
struct Listener : Behaviour {
    std::string id;
    // Must be set before leave or invite is called, as both use it unchecked. The fixture's
    // listener() does so.
    Event<int>* event = nullptr;
    void on_hit(int amount) { journal().push_back(id + ".hit " + std::to_string(amount)); }
    void on_other(int amount) { journal().push_back(id + ".other " + std::to_string(amount)); }
    void leave(int) {
        journal().push_back(id + ".leave");
        event->unsubscribe(*this, &Listener::leave);
    }
    // Adds one more on_other at every call, so the subscriptions grow with each raise.
    void invite(int) {
        journal().push_back(id + ".invite");
        event->subscribe(*this, &Listener::on_other);
    }
};

class EventTest : public ProbeTest {
  protected:
    Listener& listener(std::string id) {
        // The object is named before id is moved into the listener. In the other order it would
        // get a moved-from string.
        auto& l = world.create_object(id).add_component<Listener>();
        l.id = std::move(id);
        l.event = &event;
        return l;
    }
    // A member of the derived fixture, so it is gone before the members of the base. Listeners
    // must not use their pointer to it during that teardown.
    Event<int> event;
};

// b subscribes first although a was created first, and its two operations have a's between them.
// So neither creation order nor grouping by receiver could give the expected lines.
TEST_F(EventTest, RaiseCallsSubscribersInSubscriptionOrder) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    event.subscribe(b, &Listener::on_hit);
    event.subscribe(a, &Listener::on_hit);
    event.subscribe(b, &Listener::on_other);
    event.raise(3);
    EXPECT_EQ(take(), (Lines{"b.hit 3", "a.hit 3", "b.other 3"}));
    EXPECT_EQ(event.size(), 3u);
}

TEST_F(EventTest, UnsubscribeRemovesOnlyThatReceiverAndOperation) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    event.subscribe(a, &Listener::on_hit);
    event.subscribe(a, &Listener::on_other);
    event.subscribe(b, &Listener::on_hit);
    event.unsubscribe(a, &Listener::on_hit);
    event.unsubscribe(b, &Listener::on_other);  // never subscribed: nothing changes
    event.raise(1);
    EXPECT_EQ(take(), (Lines{"a.other 1", "b.hit 1"}));

    // A double subscription needs two unsubscriptions.
    event.subscribe(b, &Listener::on_hit);
    // Takes away one of b's two equal subscriptions, so the next raise calls b once and not twice
    // or not at all.
    event.unsubscribe(b, &Listener::on_hit);
    event.raise(2);
    EXPECT_EQ(take(), (Lines{"a.other 2", "b.hit 2"}));
}

// Nobody unsubscribes here: the event itself has to notice that a receiver is gone, whether its
// whole object went or just the component.
TEST_F(EventTest, DestroyedReceiversAreSkipped) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    Listener& c = listener("c");
    event.subscribe(a, &Listener::on_hit);
    event.subscribe(b, &Listener::on_hit);
    event.subscribe(c, &Listener::on_hit);
    world.destroy(b.game_object());
    world.destroy(c);  // the component alone
    // Destruction waits for the end of a frame, so without this b and c would still be there for
    // the raise.
    run_frames(1);
    event.raise(5);
    EXPECT_EQ(take(), (Lines{"a.hit 5"}));
}

// The first raise calls leave and invite, but not the on_other that invite has just added. The
// second finds leave gone and on_other there once. The copy added during that second raise is not
// called in it either.
TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Listener& a = listener("a");
    Listener& b = listener("b");
    event.subscribe(a, &Listener::leave);
    event.subscribe(b, &Listener::invite);
    event.raise(1);
    EXPECT_EQ(take(), (Lines{"a.leave", "b.invite"}));
    event.raise(2);
    EXPECT_EQ(take(), (Lines{"b.invite", "b.other 2"}));
}

}  // namespace
}  // namespace lf::test
