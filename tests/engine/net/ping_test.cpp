// Pings: the TCP probe against loopback, what never answers, and the recording pinger.
#include <gtest/gtest.h>

#include "tests/support/net_fixture.h"

namespace lf::test {
namespace {

// Sends pings through the network's pinger while frames run, and checks which probes become done.
// A system test first installs its SystemPinger with use_system, then calls ping and lets frames
// pass until the probe is done or a set time is over. That order matters, because the probe comes
// from whichever pinger the network holds at the call. The recording pinger needs no network and
// is polled by hand.
class PingTest : public NetTest {
  protected:
    SystemPinger& use_system(PingOptions options) {
        auto pinger = std::make_unique<SystemPinger>(options);
        // Taken before the move, which leaves the unique_ptr null; the network owns the pinger
        // from then on.
        SystemPinger& kept = *pinger;
        network().set_pinger(std::move(pinger));
        return kept;
    }
};

TEST_F(PingTest, TheTcpProbeIsDoneWhenThePortTakesTheConnection) {
    use_system({2.0, server.port(), false});
    auto probe = network().pinger().ping("127.0.0.1");
    run_until([&] { return probe->done(); }, 30);
    EXPECT_TRUE(probe->done());
}

TEST_F(PingTest, WhatGetsNoAnswerIsNeverDone) {
    const int port = server.port();
    server.set_up(false);
    use_system({0.5, port, false});
    std::vector<std::shared_ptr<const PingProbe>> probes;
    for (const char* address : {"127.0.0.1", "localhost", "", "127.0.0.256", "::1"})
        probes.push_back(network().pinger().ping(address));
    run_for(1.0);
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe->address());
        EXPECT_FALSE(probe->done());
    }
}

TEST_F(PingTest, AnIcmpEchoToLoopbackIsAnswered) {
    if (!SystemPinger::icmp_available()) GTEST_SKIP() << "this system allows no ICMP datagrams";
    use_system({2.0, 0, true});
    auto probe = network().pinger().ping("127.0.0.1");
    run_until([&] { return probe->done(); }, 30);
    EXPECT_TRUE(probe->done());
}

TEST(RecordingPingerTest, AnswersOnlyWhileOnline) {
    RecordingPinger pinger;
    auto lost = pinger.ping("127.0.0.1");
    // This poll settles the echo while offline, so going online afterwards can't bring it back.
    pinger.poll(0.0);
    pinger.online = true;
    pinger.poll(0.1);
    EXPECT_FALSE(lost->done()) << "an echo sent while offline is lost";
    auto answered = pinger.ping("127.0.0.2");
    EXPECT_FALSE(answered->done());
    pinger.poll(0.2);
    EXPECT_TRUE(answered->done());
    EXPECT_EQ(pinger.pinged, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
}

}  // namespace
}  // namespace lf::test
