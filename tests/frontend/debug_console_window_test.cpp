// The debug console over the game (F1) and sessions recorded in the window: the debug console draws
// over the game with the log, takes the mouse only while it is open; a window session played
// with real mouse and key events, recorded, plays back headless to the same state.
#include <cstdlib>
#include <filesystem>

#include <glm/geometric.hpp>

#include "app/autoplay/mission_run.h"
#include "app/replay/replay_command.h"
#include "app/replay/replay_session.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/store/prefs.h"
#include "game/actors/LookAtPlayer.h"
#include "tests/frontend/window_fixture.h"
#include "tests/support/temp_dir.h"

namespace lf::test {
namespace {

TEST_F(WindowTest, F1OpensTheDebugConsoleOverTheGameAndItTakesTheMouseUntilClosed) {
    open("GamePlayRegion01");
    script("mouse click Start\nwait 0.3\n");
    world().log().debug("debug console probe line");
    const Picture closed = game().picture();
    key(SDLK_F1);
    ASSERT_TRUE(game().debug_console().open());
    EXPECT_EQ(game().debug_console().lines().back().text, "debug console probe line");
    const Picture open = game().picture();
    // The scene tree takes the left third of the screen.
    const ScreenRect left{0.0f, 0.0f, static_cast<float>(open.width) / 3.0f,
                          static_cast<float>(open.height)};
    EXPECT_GT(std::abs(colour_count(open, left) - colour_count(closed, left)), 20)
        << "the debug console's panels show over the game";
    script("mouse click 900 400\n");
    EXPECT_FALSE(game().mouse_captured())
        << "the view cannot take the mouse under the debug console";
    key(SDLK_F1);
    ASSERT_FALSE(game().debug_console().open());
    script("mouse click 900 400\n");
    EXPECT_TRUE(game().mouse_captured()) << "closed, the view takes the mouse again";
}

TEST_F(WindowTest, AWindowSessionRecordedPlaysBackHeadlessToTheSameState) {
    const TempDir dir;
    const std::filesystem::path file = dir.path() / "window_session.lfreplay";
    game().record(std::make_unique<Recorder>(world(), SessionOptions{}, file, "GamePlayRegion01"));
    open("GamePlayRegion01");
    script("mouse click Start\nwait 0.5\n");
    const glm::vec3 start = world().find_path("PlayerController")->transform().position();
    script(R"(
        mouse click 900 400
        mouse move 300 -40
        key down w
        wait 1.5
        mouse down
        wait 0.4
        mouse up
        key up w
        key tap r
        key tap escape
        wait 0.3
    )");
    const glm::vec3 player = world().find_path("PlayerController")->transform().position();
    ASSERT_GT(glm::distance(player, start), 1.0f) << "the session walked";
    const auto saved = world().prefs().entries();
    const float scale = world().time_scale();
    game().record(nullptr);  // closes the file

    const Playback played = play_replay(read_replay(file), {});
    ASSERT_TRUE(played.errors.empty()) << played.errors.front();
    // Every click and slider found its widget again. (Whether the assets changed between the
    // recording and the replay is the replay tests' matter: a parallel run may touch them.)
    for (const std::string& w : played.warnings)
        EXPECT_NE(w.find("other scenes or templates"), std::string::npos) << w;
    const glm::vec3 again = played.world->find_path("PlayerController")->transform().position();
    EXPECT_LT(glm::distance(again, player), 1e-4f);
    EXPECT_EQ(played.world->prefs().entries(), saved);
    EXPECT_EQ(played.world->time_scale(), scale) << "Esc paused the run in both";
}

// A script's steps that act on the world itself (its seed, a saved value, the bomb planted by
// calls, the player carried to it) are kept in the recording, so the replay defuses too.
TEST_F(WindowTest, AScriptsOwnStepsAreKeptSoItsReplayEndsTheSame) {
    const TempDir dir;
    const std::filesystem::path file = dir.path() / "window_script_steps.lfreplay";
    game().record(std::make_unique<Recorder>(world(), SessionOptions{}, file, "GamePlayRegion01"));
    open("GamePlayRegion01");
    script(R"(
        seed 7
        pref set Madikit int 3
        mouse click Start
        wait 0.3
        call GameController.Plant_Bomb
        call GameController.activate_Bomb
        expect active //Bomb true
        move //PlayerController to //BombZone
        wait 0.2
        key tap e
        wait 1.8
        expect field LookAtPlayer.is_Bomb_defuse true
    )");
    const glm::vec3 player = world().find_path("PlayerController")->transform().position();
    const auto saved = world().prefs().entries();
    const double time = world().time();
    game().record(nullptr);
    const auto next_draw = world().random().range_int(0, 1 << 30);

    const Playback played = play_replay(read_replay(file), {});
    ASSERT_TRUE(played.errors.empty()) << played.errors.front();
    for (const std::string& w : played.warnings)
        EXPECT_NE(w.find("other scenes or templates"), std::string::npos) << w;
    World& again = *played.world;
    const GameObject* zone = again.find("BombZone");
    ASSERT_NE(zone, nullptr) << "the bomb planted, and its zone not yet gone";
    EXPECT_TRUE(zone->get_component<LookAtPlayer>()->is_Bomb_defuse);
    EXPECT_LT(glm::distance(again.find_path("PlayerController")->transform().position(), player),
              1e-4f);
    EXPECT_EQ(again.prefs().entries(), saved);
    EXPECT_EQ(again.prefs().get_int("Madikit"), 3);
    EXPECT_DOUBLE_EQ(again.time(), time);
    EXPECT_EQ(again.random().range_int(0, 1 << 30), next_draw) << "the script's seed";
}

TEST(WindowReplay, ABotsRunPlaysInTheWindowAndEndsInAScreenshotAtItsTime) {
    const TempDir dir;
    const std::filesystem::path& folder = dir.path();
    MissionRunOptions run;
    run.give_up_after = 4.0;
    run.record = folder / "bot_run.lfreplay";
    ASSERT_TRUE(play_mission(run).errors.empty());
    const std::filesystem::path shot = folder / "bot_run.png";
    std::filesystem::remove(shot);
    const std::string command = std::string(LASTFUSE_BINARY) + " replay " + run.record.string() +
                                " --window --speed 0 --screenshot " + shot.string() + " --at 3";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_GT(std::filesystem::file_size(shot), 10'000u) << "a picture of the mission";
}

}  // namespace
}  // namespace lf::test
