// Platform services: which addresses may be opened, and the recording stand-ins.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/services.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

TEST(UrlTest, OnlyHttpHttpsAndMarketAddressesWithoutControlCharactersOpen) {
    struct Case {
        std::string url;
        bool openable;
    };
    for (const Case& c :
         {Case{"http://127.0.0.1/page", true}, Case{"https://localhost/a?b=c d", true},
          Case{"market://details?id=com.example.game", true}, Case{"http://", false},
          Case{"https://", false}, Case{"ftp://127.0.0.1/", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"mailto:someone@localhost", false}, Case{" http://localhost/", false},
          Case{"-http://localhost/", false}, Case{"", false},
          Case{"http://localhost/\nnext", false}, Case{"https://localhost/\tx", false},
          Case{"https://localhost/\x7f", false}, Case{"market://details\r", false},
          Case{std::string("http://localhost/\0--option", 26), false}}) {
        SCOPED_TRACE(testing::PrintToString(c.url));
        EXPECT_EQ(is_openable_url(c.url), c.openable);
    }
}

TEST(UrlTest, TheRecordingOpenerKeepsWhatItWasAskedToOpen) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.open_url("https://localhost/store"));
    EXPECT_FALSE(opener.open_url("file:///etc/passwd"));
    EXPECT_TRUE(opener.open_url("market://details?id=x"));
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"https://localhost/store", "market://details?id=x"}));
}

TEST(UrlTest, TheSystemOpenerRefusesWhatIsNotOpenable) {
    // Refused before anything is spawned.
    SystemUrlOpener opener;
    EXPECT_FALSE(opener.open_url("file:///etc/passwd"));
    EXPECT_FALSE(opener.open_url("http://localhost/\n"));
}

class ServicesTest : public WorldTest {};

TEST_F(ServicesTest, TheWorldStartsWithRecordingServices) {
    EXPECT_TRUE(world.platform().urls->open_url("https://localhost/x"));
    EXPECT_EQ(urls().opened, (std::vector<std::string>{"https://localhost/x"}));

    auto* app = dynamic_cast<RecordingAppControl*>(world.platform().app.get());
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->quit_requested());
    app->quit();
    EXPECT_TRUE(app->quit_requested());
    EXPECT_EQ(app->quit_calls, 1);
    app->set_orientation(ScreenOrientation::portrait);
    app->set_sleep_timeout(-1);
    EXPECT_EQ(app->orientation(), ScreenOrientation::portrait);
    EXPECT_EQ(app->sleep_timeout(), -1);
}

}  // namespace
}  // namespace lf::test
