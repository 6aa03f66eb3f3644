// The autoplay bot on the shipped first mission: seeded runs repeat themselves exactly, other
// seeds play differently, and a run ends in one of the mission's endings with its panel.
#include "app/autoplay/mission_run.h"
#include "app/session.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

lf::MissionRun run(std::uint64_t seed, int level = 1) {
    lf::MissionRunOptions options;
    options.session.seed = seed;
    options.level = level;
    return lf::play_mission(options);
}

std::string joined(const lf::MissionRun& run) {
    std::string all;
    for (const auto& line : run.transcript) all += line + "\n";
    return all;
}

TEST(Autoplay, ARunEndsWithItsPanelAndThePressedButton) {
    const lf::MissionRun played = run(1);
    ASSERT_TRUE(played.errors.empty()) << played.errors.front();
    EXPECT_NE(played.tally.ending, "timeout") << joined(played);
    const std::string transcript = joined(played);
    EXPECT_NE(transcript.find("pressed Start"), std::string::npos);
    EXPECT_NE(transcript.find("bomb planted"), std::string::npos);
    EXPECT_NE(transcript.find("panel shown: "), std::string::npos);
    EXPECT_NE(transcript.find("pressed Home"), std::string::npos);
}

TEST(Autoplay, OneSeedGivesTheSameTranscriptAndAnotherSeedADifferentOne) {
    const std::string first = joined(run(7, 5));
    EXPECT_EQ(joined(run(7, 5)), first);
    EXPECT_NE(joined(run(8, 5)), first);
}

TEST(Autoplay, TwoProcessesWithOneSeedPrintTheSameTranscript) {
    const std::string command =
        std::string(LASTFUSE_BINARY) + " autoplay --mission 1 --level 2 --seed 11";
    // The test's own folder: fixed names in /tmp collide when the tests run side by side.
    const lf::test::TempDir dir;
    auto output = [&](const char* file) {
        const std::string path = dir.file(file);
        EXPECT_EQ(std::system((command + " > " + path).c_str()), 0);
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::string text;
        char buffer[4096];
        for (std::size_t n; in && (n = std::fread(buffer, 1, sizeof(buffer), in)) > 0;)
            text.append(buffer, n);
        if (in) std::fclose(in);
        return text;
    };
    const std::string a = output("autoplay_a.txt");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(output("autoplay_b.txt"), a);
}

// A template that fails to load while the mission runs is reported and fails the run, whether
// its file does not parse or it holds an instance of itself.
TEST(Autoplay, ATemplateThatFailsWhileTheMissionRunsIsReportedAndFailsTheRun) {
    const std::string cycle = R"({"name": "Rifleman", "children": [{"instance": "Rifleman"}]})";
    for (const std::string& rifleman : {std::string("{\"name\": "), cycle}) {
        SCOPED_TRACE(rifleman);
        const lf::test::TempDir dir;
        const std::filesystem::path assets = dir.path() / "assets";
        std::filesystem::copy(lf::default_assets_dir(), assets,
                              std::filesystem::copy_options::recursive);
        std::ofstream(assets / "templates" / "Rifleman.json") << rifleman;
        const std::string command = std::string(LASTFUSE_BINARY) + " autoplay --assets '" +
                                    assets.string() + "' --mission 1 --level 1 --seed 1 > '" +
                                    dir.file("out.txt") + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        std::ifstream out(dir.file("out.txt"));
        std::string first;
        std::getline(out, first);
        EXPECT_NE(first.find("assets/templates/Rifleman.json: "), std::string::npos) << first;
    }
}

}  // namespace
