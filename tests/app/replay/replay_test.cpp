// Replays: a recorded run played back ends where the run ended (transcript, save, every object's
// place), the file keeps every kind of input exactly, and a damaged or foreign file says what is
// wrong with it, where.
#include "app/replay/replay_command.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "app/replay/replay_session.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Places = std::vector<std::pair<std::string, glm::vec3>>;

// Lists path and position of the objects in the order each_object visits them. Comparing two such
// lists with == therefore checks more than movement: an extra object, an absent one, a renamed one
// or a different visiting order also makes them unequal, and the coordinates are compared without
// a tolerance.
Places places_of(lf::World& world) {
    Places places;
    world.each_object([&](lf::GameObject& object) {
        places.emplace_back(object.path(), object.transform().position());
    });
    return places;
}

// In this process's own folder: fixed names in /tmp collide when the tests run side by side.
fs::path temp_file(const char* name) {
    // The static folder is created on the first call and shared by the tests of this process, so
    // each test has to pass a file name of its own.
    static const lf::test::TempDir dir;
    return dir.path() / name;
}

// Binary mode keeps the line ends as written, which the search for "\n.2\n" further down relies
// on. A file that cannot be opened gives an empty text.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Replay, ARecordedRunPlaysBackToTheSameTranscriptSaveAndPlaces) {
    const fs::path file = temp_file("run.lfreplay");
    lf::MissionRunOptions options;
    options.session.seed = 4;
    options.level = 3;
    options.record = file;
    Places places;
    std::vector<std::pair<std::string, lf::StoredValue>> saved;
    // The recorded run's world is looked at in this callback, while the playback hands its world
    // back in the result. Both are reduced to the same save entries and places so that they can be
    // compared.
    options.at_end = [&](lf::World& world) {
        places = places_of(world);
        saved = world.prefs().entries();
    };
    const lf::MissionRun recorded = lf::play_mission(options);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(recorded.errors.empty()) << recorded.errors.front();
    // A run that was cut short reports "timeout", as the next test shows. Ruling it out here means
    // the comparison covers a mission that reached an ending of its own.
    ASSERT_NE(recorded.tally.ending, "timeout");

    const lf::Playback played = lf::play_replay(lf::read_replay(file), {});
    EXPECT_TRUE(played.warnings.empty()) << played.warnings.front();
    EXPECT_EQ(played.run.transcript, recorded.transcript);
    EXPECT_EQ(played.run.tally.ending, recorded.tally.ending);
    EXPECT_EQ(played.run.frames, recorded.frames);
    EXPECT_EQ(played.world->prefs().entries(), saved);
    EXPECT_EQ(places_of(*played.world), places);
}

TEST(Replay, StoppingEarlyLeavesTheRunUnfinished) {
    const fs::path file = temp_file("early.lfreplay");
    lf::MissionRunOptions options;
    options.record = file;
    ASSERT_TRUE(lf::play_mission(options).errors.empty());
    // The last argument stops the playback at five seconds of game time, although the file holds a
    // longer run.
    const lf::Playback played = lf::play_replay(lf::read_replay(file), {}, 5.0);
    EXPECT_EQ(played.run.tally.ending, "timeout");
    // Time moves in whole frames, so the stop can miss 5.0 by part of a step. The tolerance is a
    // little more than one frame of 1/60 s, about 0.0167.
    EXPECT_NEAR(played.world->time(), 5.0, 0.02);
}

TEST(Replay, EveryKindOfInputReadsBackExactly) {
    using Kind = lf::FedInput::Kind;
    lf::ReplayHeader header;
    header.version = "test";
    header.assets = "0";
    header.seed = 99;
    header.clock = "2026-01-02 03:04:05";
    header.settings = {{"ads.cards", true}, {"audio.volume", 0.25}};
    // One entry of each stored kind: an int, a float and a text. The text holds quotes and a line
    // break, which must be escaped because the file is read line by line.
    header.save = {{"Gold", 260}, {"Sensitivity", 0.1f}, {"name", std::string("a \"b\"\n c")}};
    header.scene = "Main_MenuS";
    // Values such as 1.0f / 3.0f and -1e-7f come back equal only if enough digits are written. The
    // number in a script step says how many of the frame's inputs come before it: with two inputs,
    // 0 is before the first, 1 is between them and 2 is after both.
    std::vector<lf::ReplayFrame> frames = {
        {1.0 / 60.0,
         {lf::FedInput::of_key(Kind::press, lf::Key::w),
          lf::FedInput::of_key(Kind::release, lf::Key::escape), lf::FedInput::of_fire(true),
          lf::FedInput::at(Kind::pointer, {640.5f, 0.1f}),
          lf::FedInput::at(Kind::tap, {1.0f / 3.0f, 719.0f}),
          lf::FedInput::at(Kind::look, {-1e-7f, 12345.678f}),
          lf::FedInput::at(Kind::screen, {1920.0f, 1080.0f})},
         {},
         {}},
        {1.0 / 60.0, {}, {}, {}},
        {1.0 / 60.0, {}, {}, {}},
        {0.0123,
         {lf::FedInput::of_widget(Kind::click, "Canvas/Panel/Next level", {10.0f, 20.0f}),
          lf::FedInput::of_widget(Kind::slide, "Canvas/\"odd\" name/Slider", {}, 0.7f)},
         {"pressed \"Start\""},
         {}},
        {0.0123, {}, {}, {}},
        // A script's own steps before, between and after the inputs; alone in a frame.
        {0.0123,
         {lf::FedInput::of_key(Kind::press, lf::Key::e), lf::FedInput::of_fire(false)},
         {},
         {{0, "seed 7"},
          {1, R"(pref set "a \"b\"" text "c # d")"},
          {1, "move //PlayerController 1.5 0 -2"},
          {2, "call GameController.Plant_Bomb"}}},
        {0.0123, {}, {}, {{0, "timescale 0"}}},
    };
    const fs::path file = temp_file("kinds.lfreplay");
    {
        // The inner block destroys the writer before the file is read. No close() is called here,
        // so the destructor has to finish the file; a replay without its end line is refused as
        // cut off.
        lf::ReplayWriter writer(file, header);
        for (const auto& frame : frames) writer.frame(frame);
    }
    const lf::Replay back = lf::read_replay(file);
    EXPECT_EQ(back.frames, frames);
    EXPECT_EQ(back.header.save, header.save);
    EXPECT_EQ(back.header.settings, header.settings);
    EXPECT_EQ(back.header.clock, header.clock);
    EXPECT_EQ(back.header.seed, 99u);
    // The second and third frames are empty and as long as the first, so they are expected as the
    // single line ".2" instead of two lines.
    EXPECT_NE(read(file).find("\n.2\n"), std::string::npos) << "empty frames run together";
}

// A damaged file as a test case: name becomes both the test's suffix and the file name, text is
// the whole content, and says is what must directly follow the file's path in the error.
struct BadFile {
    const char* name;
    const char* text;
    const char* says;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class ReplayRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReplayRefuses, NamingTheFileAndLine) {
    // ctest runs the cases side by side: each has its own file.
    const fs::path file = temp_file((std::string(GetParam().name) + ".lfreplay").c_str());
    // The temporary stream is destroyed at the end of this statement, so the content is flushed
    // and closed before read_replay opens the file.
    std::ofstream(file, std::ios::binary) << GetParam().text;
    try {
        lf::read_replay(file);
        FAIL() << "read without complaint";
    } catch (const lf::ReplayError& e) {
        // Path and message are searched for as one piece, so the line number is checked too. For
        // UnknownItem, "zap" stands on the fifth line and the error must read path, then ":5:
        // unknown item zap".
        EXPECT_NE(std::string(e.what()).find(file.string() + GetParam().says), std::string::npos)
            << e.what();
    }
}

// Line numbers count the format line as 1. The name generator below turns each name into part of a
// test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplayRefuses,
    ::testing::Values(
        BadFile{"AnotherFormat", "PK\x03\x04 zip", ": not a Last Fuse replay"},
        BadFile{"Empty", "", ": not a Last Fuse replay"},
        BadFile{"CutOff", "lastfuse-replay 1\nseed 1\nstart \"X\"\nframes\n+w\n", ": cut off"},
        BadFile{"UnknownItem", "lastfuse-replay 1\nseed 1\nstart \"X\"\nframes\nzap\nend\n",
                ":5: unknown item zap"},
        BadFile{"BadKey", "lastfuse-replay 1\nstart \"X\"\nframes\n+f13\nend\n",
                ":4: no key named f13"},
        BadFile{"BadPair", "lastfuse-replay 1\nstart \"X\"\nframes\nt 3;4\nend\n",
                ":4: expected X,Y"},
        BadFile{"BadStep", "lastfuse-replay 1\nstart \"X\"\nframes\nstep 0\nend\n",
                ":4: a frame step out of"},
        BadFile{"FramesBeforeStart", "lastfuse-replay 1\nframes\nend\n",
                ":2: frames before the start line"},
        BadFile{"BrokenSettings", "lastfuse-replay 1\nsettings {\"a\":\n", ":2: settings that"},
        BadFile{"AfterTheEnd", "lastfuse-replay 1\nstart \"X\"\nframes\nend\n.\n",
                ":5: something after the end line"},
        BadFile{"FrameAfterTheLastSteps",
                "lastfuse-replay 1\nstart \"X\"\nframes\nafter x \"seed 1\"\n.\nend\n",
                ":5: something between the after line and the end line"}),
    [](const auto& info) { return std::string(info.param.name); });

// A window script's own steps play again in their frames; one that cannot run is named and the
// replay plays on; the command says the scene the session ended in, not the one it began in.
TEST(Replay, AScriptsStepsPlayInTheirFramesAndTheEndingNamesTheLastScene) {
    lf::ReplayHeader header;
    // Using this build's own version avoids the warning about a replay recorded by another one.
    header.version = lf::build_version();
    header.assets = "0";
    header.clock = "2027-03-01 09:00:00";
    header.scene = "Main_MenuS";
    const fs::path file = temp_file("script_steps.lfreplay");
    {
        lf::ReplayWriter writer(file, header);
        // Both steps carry 0 and run in the order listed, before the frame's time passes. The half
        // time scale thus covers all three frames: 3 × 1/60 × 0.5 gives the 0.025 s expected
        // below.
        writer.frame({1.0 / 60.0, {}, {}, {{0, "load GamePlayRegion01"}, {0, "timescale 0.5"}}});
        // No object has this name, so the step fails. Gold being set in the next frame shows that
        // the playback went on.
        writer.frame({1.0 / 60.0, {}, {}, {{0, "move //Nobody 1 2 3"}}});
        writer.frame({1.0 / 60.0, {}, {}, {{0, "pref set Gold int 99"}}});
        // The script's last step came after its last frame.
        writer.close({0.0, {}, {}, {{0, "pref set Points int 7"}}});
    }
    std::ostringstream out;
    std::ostringstream err;
    lf::ReplayRequest request;
    request.file = file.string();
    // The result is 0 even though one step could not run; that failure is only reported on err.
    ASSERT_EQ(lf::run_replay(request, {}, out, err), 0) << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "scene GamePlayRegion01 after 3 frames, 0.025 s of game time");
    // The line breaks on both sides make this match a whole line of the printed save.
    EXPECT_NE(out.str().find("\nGold int 99\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\nPoints int 7\n"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("the step \"move //Nobody 1 2 3\""), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("an object at //Nobody"), std::string::npos) << err.str();
}

TEST(Replay, OtherAssetsOrBuildAreSaidAndPlayedOn) {
    const fs::path file = temp_file("foreign.lfreplay");
    lf::MissionRunOptions options;
    options.record = file;
    options.give_up_after = 3.0;
    ASSERT_TRUE(lf::play_mission(options).errors.empty());
    lf::Replay replay = lf::read_replay(file);
    // The header is changed in memory after reading, so the frames are still those of the real run
    // and can be played in full.
    replay.header.version = "lastfuse 0.1";
    replay.header.assets = "ffffffffffffffff";
    const lf::Playback played = lf::play_replay(replay, {});
    // This must be an ASSERT, because the next lines index both warnings.
    ASSERT_EQ(played.warnings.size(), 2u);
    EXPECT_NE(played.warnings[0].find("recorded by lastfuse 0.1"), std::string::npos);
    EXPECT_NE(played.warnings[1].find("other scenes or templates"), std::string::npos);
    EXPECT_EQ(played.run.frames, replay.frames.size());
}

}  // namespace
