// The menus' connectivity check: always a full 8 s of game time, then one line.
#include <gtest/gtest.h>

#include "game/services/CheckForConnection.h"
#include "tests/game/services/services_fixture.h"

namespace lf::test {
namespace {

// The helper starts the check as a routine and reads the log just before 8 s, just after, and ten
// seconds later. The cases vary what answers the ping, a scripted pinger or a real one against the
// loopback server, and finally the time scale. Log lines stay until cleared, so each pass clears
// the log before calling the helper.
class ConnectivityTest : public ServicesTest {
  protected:
    void check_reports(const char* line, const char* other) {
        auto& host = world.create_object("Menu").add_component<RoutineHost>();
        host.start_routine(CheckForConnection());
        run_for(7.9);
        EXPECT_FALSE(logged(line)) << "the ping's answer does not end the wait early";
        EXPECT_FALSE(logged(other));
        // 7.9 + 0.25 = 8.15 s, just past the end of the wait.
        run_for(0.25);
        EXPECT_TRUE(logged(line));
        EXPECT_FALSE(logged(other));
        // A further ten seconds would hold a second report if the routine repeated itself.
        run_for(10.0);
        std::size_t count = 0;
        for (const auto& l : world.log().lines()) count += l.text == line;
        EXPECT_EQ(count, 1u);
    }
};

TEST_F(ConnectivityTest, ReportsAfterEightSecondsWhetherThePingWasAnswered) {
    struct Case {
        bool online;
        const char* line;
        const char* other;
    };
    for (const Case& c : {Case{true, "Connected!", "Not Connected!"},
                          Case{false, "Not Connected!", "Connected!"}}) {
        SCOPED_TRACE(c.line);
        world.log().clear();
        pinger().online = c.online;
        check_reports(c.line, c.other);
    }
    // One ping per pass: the routine asks once and does not retry, even when offline.
    EXPECT_EQ(pinger().pinged, (std::vector<std::string>{"127.0.0.1", "127.0.0.1"}));
}

TEST_F(ConnectivityTest, TheSystemProbeSeesTheLoopbackServerUpOrDown) {
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        world.log().clear();
        server.set_up(up);
        // The pinger is replaced in each pass and aimed at the port of the fixture's server, whose
        // state was set just before.
        network().set_pinger(
            std::make_unique<SystemPinger>(PingOptions{8.0, server.port(), false}));
        check_reports(up ? "Connected!" : "Not Connected!", up ? "Not Connected!" : "Connected!");
    }
}

TEST_F(ConnectivityTest, AtTimeScaleZeroTheWaitDoesNotAdvance) {
    pinger().online = true;
    auto& host = world.create_object("Menu").add_component<RoutineHost>();
    host.start_routine(CheckForConnection());
    world.set_time_scale(0.0f);
    // Far more than 8 s of frames, yet none of it counts towards the wait.
    run_for(20.0);
    EXPECT_FALSE(logged("Connected!"));
    world.set_time_scale(1.0f);
    // After the scale is restored, the full 8 s still has to run.
    run_for(8.1);
    EXPECT_TRUE(logged("Connected!"));
}

}  // namespace
}  // namespace lf::test
