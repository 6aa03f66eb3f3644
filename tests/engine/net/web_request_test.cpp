// Web requests through libcurl against a loopback server: answers, failures, the timeout on
// the frames' clock, the body cap, and the addresses that are never fetched.
#include <gtest/gtest.h>

#include "engine/net/web_address.h"
#include "tests/support/net_fixture.h"

namespace lf::test {
namespace {

// Fetches addresses from a loopback server through the network's web client and checks the status,
// body and error each request ends with. A request is only started by get; frames have to run
// before an answer can arrive, which fetch does until the request is done. Tests that look at a
// request midway call get themselves and run the frames in measured portions. The recording client
// at the end uses no server and answers when polled.
class WebRequestTest : public NetTest {
  protected:
    std::shared_ptr<const WebRequest> fetch(const std::string& url) {
        auto request = network().web().get(url);
        run_until([&] { return request->done(); });
        return request;
    }
};

TEST_F(WebRequestTest, TheBodyComesBackByteForByte) {
    // The length is given because of the zero byte: 22 characters of address, 3 control bytes and
    // 4 of tail make 29. Without it the string would stop after 24.
    const std::string body("https://127.0.0.1/page\n\r\0tail", 29);
    server.serve("/link", body);
    auto request = fetch(server.url("/link"));
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->body(), body);
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/link"}));
}

TEST_F(WebRequestTest, FailuresEndTheRequestWithAnErrorNamingTheAddress) {
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&)> set_up;
        std::string error_part;
        int status;
    };
    // One byte past the cap, so 4097 with the limit of 4096 that the expected message names.
    const std::string big(test_web_limits.max_body_bytes + 1, 'x');
    const std::vector<Case> cases = {
        {"missing", [](LoopbackServer&) {}, "HTTP status 404", 404},
        {"server error", [](LoopbackServer& s) { s.fail("/file", 503); }, "HTTP status 503", 503},
        {"over the cap, with a length", [&](LoopbackServer& s) { s.serve("/file", big, true); },
         "larger than 4096 bytes", 200},
        {"over the cap, without a length", [&](LoopbackServer& s) { s.serve("/file", big, false); },
         "larger than 4096 bytes", 200},
        {"server down", [](LoopbackServer& s) { s.set_up(false); }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server for each case, so that one told to fail or go down can't affect the next.
        LoopbackServer own(world);
        c.set_up(own);
        auto request = fetch(own.url("/file"));
        ASSERT_TRUE(request->done());
        EXPECT_TRUE(request->failed());
        EXPECT_TRUE(request->error().starts_with(own.url("/file") + ": ")) << request->error();
        // For the server that is down the part is empty, which find locates at 0, so only the
        // address prefix above is really checked there.
        EXPECT_NE(request->error().find(c.error_part), std::string::npos) << request->error();
        // A body over the cap still reports 200, since the status arrives ahead of the body; with
        // no answer at all it stays 0.
        EXPECT_EQ(request->status(), c.status);
    }
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOutOnTheFramesClock) {
    server.hang("/slow");
    auto request = network().web().get(server.url("/slow"));
    // The limit is 1 s: this run stops at 0.9 s with the request still open, and the next one
    // carries it to 1.1 s.
    run_for(test_web_limits.timeout_seconds - 0.1);
    EXPECT_FALSE(request->done());
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/slow"}));
    run_for(0.2);
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->error(), server.url("/slow") + ": no answer within 1 s");
}

TEST_F(WebRequestTest, OnlyCleanHttpAndHttpsAddressesAreFetched) {
    for (const std::string url :
         {"link", "", "ftp://127.0.0.1/", "file:///etc/passwd", "gopher://127.0.0.1:70/",
          " http://127.0.0.1/", "http://127.0.0.1/a b", "http://127.0.0.1/\n", "HTTP:/x"}) {
        SCOPED_TRACE(printable(url));
        auto request = network().web().get(url);
        // No frame has run since get, so the refusal must come from the call itself.
        ASSERT_TRUE(request->done()) << "refused before any traffic";
        EXPECT_EQ(request->error(), "\"" + printable(url) + "\" is not an http or https address");
    }
    // Gives a request sent by mistake the time to reach the server before its log is checked.
    run_frames(3);
    EXPECT_TRUE(server.requested().empty());
}

TEST_F(WebRequestTest, ARedirectIsFollowedOnlyToHttpAndHttps) {
    server.serve("/target", "arrived");
    server.redirect("/moved", server.url("/target"));
    EXPECT_EQ(fetch(server.url("/moved"))->body(), "arrived");

    // A downloaded address must not make the client read a local file.
    server.redirect("/sneaky", "file:///etc/hostname");
    auto refused = fetch(server.url("/sneaky"));
    EXPECT_TRUE(refused->failed());
    EXPECT_EQ(refused->body(), "");
}

TEST(RecordingWebClientTest, AnswersFromItsTableAndIsOfflineOtherwise) {
    RecordingWebClient client;
    client.answers["http://127.0.0.1/a"] = {200, "body"};
    client.answers["http://127.0.0.1/b"] = {404, "gone"};
    auto a = client.get("http://127.0.0.1/a");
    auto b = client.get("http://127.0.0.1/b");
    auto c = client.get("http://127.0.0.1/c");
    // Even an answer from the table waits for poll, as a real one waits for frames.
    EXPECT_FALSE(a->done());
    client.poll(0.0);
    EXPECT_EQ(a->body(), "body");
    EXPECT_EQ(b->error(), "http://127.0.0.1/b: HTTP status 404");
    // A 404 counts as an error, yet the body sent with it is kept.
    EXPECT_EQ(b->body(), "gone");
    EXPECT_EQ(c->error(), "http://127.0.0.1/c: no network");
    EXPECT_EQ(client.requested.size(), 3u);
}

}  // namespace
}  // namespace lf::test
