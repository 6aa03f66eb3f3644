// Platform services: which addresses may be opened, the system opener that never holds up the
// frame, and the recording stand-ins.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/services.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Tries the address filter on its own, then through the two openers that apply it. The recording
// opener keeps accepted addresses in a list, which the last test reads back through the world. The
// system opener starts a program, so its test puts a shell script in that place and talks to it
// through two files in a temporary directory.
TEST(UrlTest, OnlyHttpHttpsAndMarketAddressesWithoutControlCharactersOpen) {
    struct Case {
        std::string url;
        bool openable;
    };
    // A scheme alone is not enough, and it must begin at the first character, so a leading space
    // or dash fails. The last case gives its length, 17 + 1 + 8 = 26, because a plain literal
    // would end at the zero byte and leave an openable address.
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

TEST(UrlTest, TheSystemOpenerGoesOnWhileTheOpenerWorksAndReapsItAfter) {
    // A stand-in opener that notes the address, then waits for the go-ahead (5 s at most).
    TempDir dir;
    const std::string opener = dir.file("opener");
    {
        std::ofstream script(opener);
        // The script writes its first argument to one file, then looks for the other up to 500
        // times, 0.01 s apart. It gives up by itself, so a failed test leaves no script waiting
        // for good.
        script << "#!/bin/sh\necho \"$1\" > '" << dir.file("asked") << "'\n"
               << "for i in $(seq 500); do [ -e '" << dir.file("go") << "' ] && exit 0; "
               << "sleep 0.01; done\nexit 1\n";
    }
    // A newly written file is not executable. The block above has closed the stream by now, so the
    // text is flushed and the file is no longer open for writing when it is run.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SystemUrlOpener system(opener);
    EXPECT_TRUE(system.open_url("https://localhost/store"));
    // The count is of openers still running; the go-ahead file does not exist yet, so the script
    // is still waiting.
    EXPECT_EQ(system.reap(), 1u) << "the call came back while the opener still works";
    std::ofstream(dir.file("go")).put('\n');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The body is empty because the call in the condition does the collecting.
    while (system.reap() > 0 && std::chrono::steady_clock::now() < deadline) {
    }
    EXPECT_EQ(system.reap(), 0u) << "the finished opener is reaped";
    std::ifstream asked(dir.file("asked"));
    std::string line;
    std::getline(asked, line);
    EXPECT_EQ(line, "https://localhost/store");
}

class ServicesTest : public WorldTest {};

TEST_F(ServicesTest, TheWorldStartsWithRecordingServices) {
    EXPECT_TRUE(world.platform().urls->open_url("https://localhost/x"));
    EXPECT_EQ(urls().opened, (std::vector<std::string>{"https://localhost/x"}));

    auto* app = dynamic_cast<RecordingAppControl*>(world.platform().app.get());
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->quit_requested());
    // This quit raises a flag and a counter, and the test process carries on.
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
