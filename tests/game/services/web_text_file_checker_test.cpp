// WebTextFileChecker: the link file read at creation, its error branch, and opening the link.
#include "game/services/WebTextFileChecker.h"

#include <gtest/gtest.h>

#include "tests/game/services/services_fixture.h"

namespace lf::test {
namespace {

// Each call puts the checker on a fresh object, so one test can create several in the same world
// and each reads the link file anew.
class LinkCheckerTest : public ServicesTest {
  protected:
    WebTextFileChecker& make_checker() {
        return world.create_object("Promo").add_component<WebTextFileChecker>();
    }
};

TEST_F(LinkCheckerTest, TheLinkIsTheWholeBodyAndOpensWithoutItsLineBreak) {
    server.serve("/link", "https://127.0.0.1/store/apps/details?id=lastfuse\n");
    auto& checker = make_checker();
    run_for(0.2);
    // The log line carries the body raw, so the served line break sits between the address and
    // "<==".
    EXPECT_TRUE(logged("Found ... ==>https://127.0.0.1/store/apps/details?id=lastfuse\n<=="));
    EXPECT_TRUE(logged("Ok hai"));
    // link() keeps the body byte for byte; the line break is dropped only when the link is opened.
    EXPECT_EQ(checker.link(), "https://127.0.0.1/store/apps/details?id=lastfuse\n");
    checker.OpenRealLink();
    EXPECT_EQ(urls().opened,
              (std::vector<std::string>{"https://127.0.0.1/store/apps/details?id=lastfuse"}));
}

TEST_F(LinkCheckerTest, TheShippedPlaceholderEndsInTheErrorBranch) {
    // This replaces the fixture's server URL with text that has no scheme, so the read is refused
    // before a request reaches the server.
    settings().link_file = "link";
    auto& checker = make_checker();
    run_for(0.2);
    EXPECT_TRUE(logged("Error .. \"link\" is not an http or https address"));
    EXPECT_FALSE(logged("Ok hai"));
    EXPECT_EQ(checker.link(), "");
    EXPECT_TRUE(server.requested().empty());
}

TEST_F(LinkCheckerTest, AFailedReadIsLoggedAndLeavesNoLink) {
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&)> set_up;
        std::string error;
    };
    const std::string link = server.url("/link");
    for (const Case& c : std::vector<Case>{
             {"missing", [](LoopbackServer&) {}, link + ": HTTP status 404"},
             {"never answers", [](LoopbackServer& s) { s.hang("/link"); },
              link + ": no answer within 1 s"},
             {"over the cap", [](LoopbackServer& s) { s.serve("/link", std::string(5000, 'h')); },
              link + ": the answer is larger than 4096 bytes"}}) {
        SCOPED_TRACE(c.name);
        // All cases share one world, so an earlier case's log must not satisfy the next case's
        // check.
        world.log().clear();
        c.set_up(server);
        auto& checker = make_checker();
        // The wait has to outlast the 1 s answer limit, or the hanging case would have logged
        // nothing yet.
        run_for(1.2);
        EXPECT_TRUE(logged("Error .. " + c.error));
        EXPECT_EQ(checker.link(), "");
    }
}

TEST_F(LinkCheckerTest, OpeningBeforeTheLinkIsReadOpensNothingAndSaysWhy) {
    // A hanging page keeps the link empty, and no frame runs before the open, so the message
    // quotes an empty string.
    server.hang("/link");
    auto& checker = make_checker();
    checker.OpenRealLink();
    EXPECT_TRUE(urls().opened.empty());
    EXPECT_TRUE(logged("Not opened: \"\" is not an http or https address"));
}

TEST_F(LinkCheckerTest, ALinkThatIsNotACleanWebAddressIsKeptButNeverOpened) {
    for (const std::string body :
         {"javascript:alert(1)\n", "file:///etc/passwd", "market://details?id=x",
          "https://127.0.0.1/a\nhttps://127.0.0.1/b", "  ", "https://127.0.0.1/a b"}) {
        SCOPED_TRACE(printable(body));
        world.log().clear();
        server.serve("/link", body);
        auto& checker = make_checker();
        run_for(0.2);
        // The body is stored whatever it holds; the address check comes at opening. A line break
        // or space inside the text is refused, while one at the end of a valid address is
        // tolerated.
        EXPECT_EQ(checker.link(), body);
        checker.OpenRealLink();
        EXPECT_TRUE(
            logged("Not opened: \"" + printable(body) + "\" is not an http or https address"));
    }
    // The opened list spans all the cases, so a single address let through by any of them fails
    // here.
    EXPECT_TRUE(urls().opened.empty());
}

TEST_F(LinkCheckerTest, GoToLinkReplacesTheLink) {
    // With the file never answered, the link can only come from GoToLink.
    server.hang("/link");
    auto& checker = make_checker();
    // The direct call below would work without registration, so the lookup by name is checked
    // separately.
    ASSERT_TRUE(world.types().find("WebTextFileChecker")->find_operation("GoToLink"));
    checker.GoToLink("  https://127.0.0.1/other  ");
    EXPECT_TRUE(logged("Ok hai"));
    checker.OpenRealLink();
    EXPECT_EQ(urls().opened, (std::vector<std::string>{"https://127.0.0.1/other"}));
}

}  // namespace
}  // namespace lf::test
