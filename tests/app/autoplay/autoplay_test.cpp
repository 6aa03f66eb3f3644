// The autoplay bot on the shipped first mission: seeded runs repeat themselves exactly, other
// seeds play differently, and a run ends in one of the mission's endings with its panel.
#include "app/autoplay/mission_run.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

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
    auto output = [&](const char* file) {
        const std::string path = ::testing::TempDir() + file;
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

}  // namespace
