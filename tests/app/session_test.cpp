/*
 * Checks what a world built by lf::make_world does with its save file, with an assets folder it
 * cannot read and with a scene's baked navigation. The save tests write through the world's prefs
 * and advance it with step, then judge the result from outside the world: by a second Prefs
 * reader, by the size or bytes of the file, or by the files beside it. Problems with a save show
 * up as log lines and play goes on, while unreadable settings make make_world throw.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/navigation/navigation.h"
#include "engine/store/prefs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

class SaveFile : public ::testing::Test {
  protected:
    // Must stay declared before save, whose initializer calls dir.path(): members are initialised
    // in declaration order.
    lf::test::TempDir dir;
    fs::path save = dir.path() / "save.db";
};

TEST_F(SaveFile, AFramesWritesReachTheFileWhenTheFrameEnds) {
    auto world = lf::make_world({.save = save.string()});
    world->prefs().set_int("Gold", 250);
    world->prefs().set_int("Weapon_Sub_Item2", 1);
    // This second reader lives only for the one statement, so it is gone before the step writes.
    EXPECT_FALSE(lf::Prefs::open(save.string()).has_key("Gold"));

    world->step(1.0 / 60.0);
    lf::Prefs reader = lf::Prefs::open(save.string());
    EXPECT_EQ(reader.get_int("Gold"), 250);
    EXPECT_EQ(reader.get_int("Weapon_Sub_Item2"), 1);
}

// The save's log reaches the file when the game pauses or a scene has loaded, not inside the
// frames of play.
TEST_F(SaveFile, TheSaveCheckpointsWhenTheGamePausesAndWhenASceneLoads) {
    auto world = lf::make_world({.save = save.string()});
    // Each note is 2,000 characters, so 30 frames carry at least 60,000 bytes, which is the growth
    // the size checks below ask for.
    const std::string filler(2'000, 'x');
    int note = 0;
    // note is captured by reference and counts on across calls, so each frame stores a new key
    // instead of replacing an old note.
    const auto play_frames = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            world->prefs().set_string("Note" + std::to_string(note++), filler);
            world->step(1.0 / 60.0);
        }
    };
    // One frame runs before the baseline is measured, so whatever it does to the file is not
    // counted as growth.
    play_frames(1);
    const auto size = [&] { return fs::file_size(save); };
    const auto start = size();
    play_frames(30);
    // Only save.db itself is measured, so an equal size means the 30 notes have not been moved
    // into it yet.
    EXPECT_EQ(size(), start);
    world->set_time_scale(0.0f);
    play_frames(1);
    const auto paused = size();
    EXPECT_GT(paused, start + 30 * filler.size());
    // Play resumes at normal speed, and another 30 frames must again leave the file's size alone.
    world->set_time_scale(1.0f);
    play_frames(30);
    EXPECT_EQ(size(), paused);
    ASSERT_TRUE(world->open_scene("Main_MenuS"));
    play_frames(1);
    EXPECT_GT(size(), paused + 30 * filler.size());
}

TEST_F(SaveFile, ADamagedSaveIsReportedInTheLogAndPlayGoesOnWithAFreshOne) {
    std::ofstream(save) << "this is not a save";
    auto world = lf::make_world({.save = save.string()});
    // Asserted, not expected, because front() on an empty list is undefined.
    ASSERT_FALSE(world->log().lines().empty());
    const std::string& message = world->log().lines().front().text;
    EXPECT_NE(message.find(save.string()), std::string::npos) << message;
    EXPECT_NE(message.find(save.string() + ".damaged-1"), std::string::npos) << message;
    // The -1 is the fallback given to get_int, so getting it back means the fresh save has no
    // Gold.
    EXPECT_EQ(world->prefs().get_int("Gold", -1), -1);
    EXPECT_TRUE(fs::exists(save.string() + ".damaged-1"));
}

TEST_F(SaveFile, AReadOnlySaveIsReportedInTheLogAndPlayGoesOnWithoutWritingIt) {
    lf::test::as_unprivileged(dir.path(), [&] {
        {
            // This world is destroyed at the end of the inner scope, so Gold = 250 is stored
            // before the folder loses its write permission.
            auto world = lf::make_world({.save = save.string()});
            world->prefs().set_int("Gold", 250);
            world->step(1.0 / 60.0);
        }
        // Only the folder changes: without owner_write no file can be created in it, though those
        // present can still be listed and opened. That alone must make the save count as
        // read-only.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        const auto bytes = [&] {
            std::ifstream in(save, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string before = bytes();

        auto world = lf::make_world({.save = save.string()});
        ASSERT_FALSE(world->log().lines().empty());
        const lf::LogLine& line = world->log().lines().front();
        EXPECT_EQ(line.level, lf::LogLevel::error);
        EXPECT_NE(line.text.find("save file " + save.string() + " is read-only"), std::string::npos)
            << line.text;
        EXPECT_NE(line.text.find("progress will not be kept"), std::string::npos) << line.text;
        EXPECT_EQ(world->prefs().get_int("Gold"), 250);
        world->prefs().set_int("Gold", 900);
        EXPECT_NO_THROW(world->step(1.0 / 60.0));
        // The new value holds for the session in memory, while the file's bytes stay as they were.
        EXPECT_EQ(world->prefs().get_int("Gold"), 900);
        EXPECT_EQ(bytes(), before);
        // The save is the folder's single entry, so neither a log nor a damaged copy was left
        // beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    });
}

}  // namespace

namespace {

TEST(Session, AnAssetsFolderThatCannotBeReadIsReportedNotTakenForOneWithoutSettings) {
    lf::test::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::create_directories(assets / "config");
    std::ofstream(assets / "config" / "settings.json") << "{}";
    lf::test::as_unprivileged(dir.path(), [&] {
        // Taken away only after settings.json is written. Without search permission on assets,
        // nothing below it can be reached, which must not be mistaken for a missing file.
        fs::permissions(assets, fs::perms::none);
        try {
            lf::make_world({.assets = assets});
            // Reached only if make_world returns; an exception of another type is not caught here
            // and fails the test too.
            ADD_FAILURE() << "the world was made without its settings";
        } catch (const lf::SettingsError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "assets/config/settings.json: expected a readable file (Permission denied)");
        }
    });
}

TEST(Session, AScenesNavigationMeshIsLoadedFromItsBakedFileAsTheSceneOpens) {
    auto world = lf::make_world({});
    ASSERT_TRUE(world->open_scene("test/level_Yard"));
    const lf::Navigation* navigation = world->find_service<lf::Navigation>();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->baked_state(), lf::BakedState::current);
    // Together with the current baked state, zero builds means the mesh came from the file and was
    // not computed while the scene opened.
    EXPECT_EQ(navigation->build_count(), 0);
}

}  // namespace
