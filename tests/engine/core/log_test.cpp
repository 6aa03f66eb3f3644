// Log: the capture that tests read, levels, exact-text lookup and extra sinks.
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Checks the log of the fixture's world. Lines written through the test helpers and through the
// world's own logger land in one capture, in order, each with its text and level. A test that
// counts or indexes lines clears the capture beforehand, because setup may have logged already.
// Sinks stand apart from the capture and go on receiving lines after a clear.
class LogTest : public WorldTest {};

TEST_F(LogTest, DebugAndErrorLinesAreCapturedInOrderWithTheirLevel) {
    world.log().clear();
    debug_log("first");
    error_log("second");
    world.log().debug("third");
    ASSERT_EQ(log().lines().size(), 3u);
    EXPECT_EQ(log().lines()[0].text, "first");
    EXPECT_EQ(log().lines()[0].level, LogLevel::debug);
    EXPECT_EQ(log().lines()[1].text, "second");
    EXPECT_EQ(log().lines()[1].level, LogLevel::error);
    EXPECT_EQ(log().lines()[2].text, "third");
}

TEST_F(LogTest, ContainsMatchesWholeLinesOnly) {
    debug_log("Level Complete");
    EXPECT_TRUE(log().contains("Level Complete"));
    // The lookup compares the full text, so neither a prefix nor an extra trailing space matches.
    EXPECT_FALSE(log().contains("Level"));
    EXPECT_FALSE(log().contains("Level Complete "));
}

TEST_F(LogTest, SinksSeeEveryLineAsItIsWritten) {
    std::vector<std::string> echoed;
    world.log().add_sink([&](const LogLine& line) {
        echoed.push_back((line.level == LogLevel::error ? "E " : "D ") + line.text);
    });
    debug_log("a");
    error_log("b");
    world.log().clear();  // clearing the capture does not touch the sinks
    debug_log("c");
    EXPECT_EQ(echoed, (std::vector<std::string>{"D a", "E b", "D c"}));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].text, "c");
}

}  // namespace
}  // namespace lf::test
