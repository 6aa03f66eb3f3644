// Messages by name: send_message reaches every component of the object that publishes the name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/register.h"
#include "tests/engine/core/probe.h"

namespace lf::test {
namespace {

using Lines = std::vector<std::string>;

// Sends messages by name to one object and reads the shared journal to see which components ran
// and in what order. A component receives a name only if its operations function publishes it, so
// the tests mix publishers with components that publish nothing. Each take() empties the journal,
// so a comparison covers only the sends since the one before.
struct Listener : Behaviour {
    std::string id;
    void Ping() { journal().push_back(id + ".Ping"); }
    void Take(int amount) { journal().push_back(id + ".Take " + std::to_string(amount)); }

    template <class V>
    static void operations(V& v) {
        v.op("Ping", &Listener::Ping);
        v.op("Take", &Listener::Take);
    }
};

struct Echo : Behaviour {
    void Ping() { journal().push_back("echo.Ping"); }

    template <class V>
    static void operations(V& v) {
        v.op("Ping", &Echo::Ping);
    }
};

// Publishes no names, so a message passes it by.
struct Mute : Behaviour {};

struct Faulty : Behaviour {
    void Ping() { throw std::runtime_error("receiver broke"); }

    template <class V>
    static void operations(V& v) {
        v.op("Ping", &Faulty::Ping);
    }
};

class MessageTest : public ProbeTest {
  protected:
    // Faulty is not registered here; the one test that uses it does so itself.
    MessageTest() {
        register_type<Listener>(world.types(), "CoreListener");
        register_type<Echo>(world.types(), "CoreEcho");
        register_type<Mute>(world.types(), "CoreMute");
    }

    Listener& listener(GameObject& object, std::string id) {
        auto& l = object.add_component<Listener>();
        l.id = std::move(id);
        return l;
    }
};

TEST_F(MessageTest, EveryComponentOfTheObjectThatPublishesTheNameIsCalled) {
    GameObject& target = world.create_object("Target");
    listener(target, "first");
    target.add_component<Mute>();
    target.add_component<Echo>();
    listener(target, "second");
    // Both of these publish Ping too; their absence from the journal shows that a send reaches
    // neither children nor other roots.
    listener(world.create_object("Child", &target), "child");
    listener(world.create_object("Elsewhere"), "elsewhere");

    EXPECT_TRUE(world.send_message(target, "Ping"));
    EXPECT_EQ(take(), (Lines{"first.Ping", "echo.Ping", "second.Ping"}));
    // Echo publishes Ping but not Take, so only the two listeners answer.
    EXPECT_TRUE(world.send_message(target, "Take", 7));
    EXPECT_EQ(take(), (Lines{"first.Take 7", "second.Take 7"}));
    EXPECT_FALSE(log().contains("SendMessage Ping has no receiver!"));
}

TEST_F(MessageTest, WithoutAReceiverTheMissingReceiverLineIsLogged) {
    GameObject& target = world.create_object("Target");
    target.add_component<Mute>();
    EXPECT_FALSE(world.send_message(target, "Ping"));
    ASSERT_FALSE(log().lines().empty());
    EXPECT_EQ(log().lines().back().text, "SendMessage Ping has no receiver!");
    EXPECT_EQ(log().lines().back().level, LogLevel::error);

    const std::size_t lines = log().lines().size();
    // The final false silences the missing-receiver line; the result is still false.
    EXPECT_FALSE(world.send_message(target, "Ping", {}, false));
    EXPECT_EQ(log().lines().size(), lines);
}

TEST_F(MessageTest, AnExceptionInAReceiverIsLoggedAndTheOthersStillRun) {
    register_type<Faulty>(world.types(), "CoreFaulty");
    GameObject& target = world.create_object("Target");
    target.add_component<Faulty>();
    // Added after Faulty, so its entry proves that the send went on past the throw.
    listener(target, "after");
    EXPECT_TRUE(world.send_message(target, "Ping"));
    EXPECT_EQ(take(), (Lines{"after.Ping"}));
    EXPECT_TRUE(log().contains("exception in Ping: receiver broke"));
}

}  // namespace
}  // namespace lf::test
