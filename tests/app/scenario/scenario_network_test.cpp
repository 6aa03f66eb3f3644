// The scenario steps of the loopback web server: their grammar, where they point the online
// settings, and what a failed `expect opened` reports.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/scenario_network.h"
#include "app/scenario/scenario_runner.h"
#include "engine/net/network.h"
#include "game/services/Online_Settings.h"

namespace {

// Each refused line must give exactly one error. Quoting matters to the grammar: a body has to be
// quoted, so the bare word body is refused, while "404" in quotes is refused as a status even
// though the number lies in the range.
TEST(NetSteps, EachFormReadsItsArgumentsOrSaysWhatWasExpected) {
    const std::pair<std::string, std::string> refused[] = {
        {"net", "expected serve, fail, down or up after net, got the end of the line"},
        {"net serve link \"x\"", R"(expected a path starting with /, got "link")"},
        {"net serve /link", R"(expected a "body" or file FILE, got the end of the line)"},
        {"net serve /link body", R"(expected a "body" or file FILE, got "body")"},
        {"net serve /link file", "expected a file name, got the end of the line"},
        {"net fail /link 200", R"(expected an HTTP status (400 to 599), got "200")"},
        {"net fail /link \"404\"", R"(expected an HTTP status (400 to 599), got "404")"},
        {"net down now", R"(expected the end of the line, got "now")"},
        {"expect opened https://x", R"(expected an "address", got "https://x")"},
    };
    for (const auto& [line, expected] : refused) {
        const lf::Scenario parsed = lf::parse_scenario(line);
        ASSERT_EQ(parsed.errors.size(), 1u) << line;
        EXPECT_EQ("expected " + parsed.errors[0].expected + ", got " + parsed.errors[0].got,
                  expected);
    }
    // The type held by the second argument tells the forms apart: a quoted body is a Value, a file
    // name is a string and a status is an unsigned number. std::get throws if another type is
    // held.
    const lf::Scenario parsed = lf::parse_scenario(
        "net serve /link \"https://127.0.0.1/\"\nnet serve /a.png file a.png\nnet fail /x 503\n"
        "net down\nnet up\n");
    ASSERT_TRUE(parsed.errors.empty());
    ASSERT_EQ(parsed.steps.size(), 5u);
    EXPECT_EQ(std::get<lf::Value>(parsed.steps[0].args[1]), lf::Value("https://127.0.0.1/"));
    EXPECT_EQ(std::get<std::string>(parsed.steps[1].args[1]), "a.png");
    EXPECT_EQ(std::get<std::uint64_t>(parsed.steps[2].args[1]), 503u);
}

// Scheme, host and port are dropped while path and query stay. An address without a path becomes
// "/", and a bare word such as "link" gains a leading slash.
TEST(NetSteps, AnAddressKeepsItsPathOnTheLoopbackServer) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:8080/promo/a.png?x=1", "/promo/a.png?x=1"},
        {"https://www.google.com", "/"},
        {"link", "/link"},
        {"/already", "/already"},
        {"", "/"},
    };
    for (const auto& [address, path] : cases) EXPECT_EQ(lf::address_path(address), path);
}

// GoogleTest builds a new fixture for each test, so world and output start fresh. The world
// outlives play(), which lets a test inspect its services afterwards.
class NetStepsInWorld : public ::testing::Test {
  protected:
    std::unique_ptr<lf::World> world = lf::make_world({});
    std::ostringstream out;

    bool play(const std::string& text) {
        return lf::play_scenario(*world, "t.scn", lf::parse_scenario(text), out);
    }
};

TEST_F(NetStepsInWorld, TheFirstNetStepPointsTheOnlineSettingsAtTheServer) {
    ASSERT_TRUE(play("net up\n")) << out.str();
    const auto& settings = world->service<Online_Settings>();
    // The port is asked of the running server, so the test depends on no fixed number.
    const std::string origin =
        "http://127.0.0.1:" + std::to_string(world->service<lf::ScenarioNetwork>().server().port());
    EXPECT_EQ(settings.link_file, origin + "/link.txt");  // the profile's path, kept
    EXPECT_TRUE(settings.probe_page.starts_with(origin + "/")) << settings.probe_page;
    EXPECT_TRUE(settings.cross_promotion_picture.starts_with(origin + "/"));
    EXPECT_EQ(settings.probe_address, "127.0.0.1");
    // The pointer form of dynamic_cast gives null for another type, so this checks which pinger is
    // installed.
    EXPECT_NE(dynamic_cast<lf::SystemPinger*>(&world->service<lf::Network>().pinger()), nullptr);
}

// A failed expect does not end the scenario, so the second step still runs and reports its own
// line.
TEST_F(NetStepsInWorld, FailedStepsSayWhatWasThere) {
    EXPECT_FALSE(play("expect opened \"https://127.0.0.1/a\"\nnet serve /a file missing.txt\n"));
    EXPECT_EQ(out.str(),
              "t.scn:1: expected opened \"https://127.0.0.1/a\", got addresses opened: 0\n"
              "t.scn:2: expected a readable file to serve, got missing.txt\n");
}

}  // namespace
