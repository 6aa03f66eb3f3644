// A scenario that starts from a replay: the `replay` step plays a recorded run into the
// scenario's world up to a time, and the steps after it check the state it reached, as a
// player's bug report would be checked.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "app/autoplay/mission_run.h"
#include "app/replay/replay_command.h"
#include "app/scenario/scenario_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ScenarioReplay, PlaysTheRecordingUpToTheTimeAndGoesOnWithExpects) {
    // The test's own folder: fixed names in /tmp collide when the tests run side by side.
    const lf::test::TempDir dir;
    const fs::path& folder = dir.path();
    lf::MissionRunOptions run;
    run.session.seed = 2;
    run.give_up_after = 30.0;
    run.record = folder / "bug.lfreplay";
    ASSERT_TRUE(lf::play_mission(run).errors.empty());

    const lf::Playback reference = lf::play_replay(lf::read_replay(run.record), {}, 12.0);
    const glm::vec3 at = reference.world->find_path("PlayerController")->transform().position();
    std::ostringstream text;
    text << "replay bug.lfreplay 12\n"
         << "expect scene GamePlayRegion01\n"
         << "expect active //StartingPanel false\n"
         << "expect near PlayerController " << at.x << " " << at.y << " " << at.z << " 0.01\n"
         << "run 1\n";
    const fs::path scenario = folder / "bug.scn";
    std::ofstream(scenario) << text.str();

    std::ostringstream out;
    EXPECT_EQ(lf::run_scenarios({scenario.string()}, {}, out), 0) << out.str();
}

TEST(ScenarioReplay, AMissingOrDamagedReplayEndsTheScenarioSayingWhy) {
    // The test's own folder: fixed names in /tmp collide when the tests run side by side.
    const lf::test::TempDir dir;
    const fs::path& folder = dir.path();
    std::ofstream(folder / "cut.lfreplay") << "lastfuse-replay 1\nstart \"Menu\"\nframes\n.\n";
    for (const char* file : {"gone.lfreplay", "cut.lfreplay"}) {
        const fs::path scenario = folder / "bad.scn";
        std::ofstream(scenario) << "replay " << file << "\nexpect scene Menu\n";
        std::ostringstream out;
        EXPECT_EQ(lf::run_scenarios({scenario.string()}, {}, out), 1);
        EXPECT_NE(out.str().find("bad.scn:1: expected a replay file, got "), std::string::npos)
            << out.str();
    }
}

}  // namespace
