// WorldTest: the fixture every behaviour test uses. A fresh world with the types of the tests'
// layer registered (engine tests: the engine's; the others: every type), the shipped assets as
// scene source, an in-memory save, recording platform services, and helpers that step time in
// frames of 1/60 s.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/prefs.h"
#ifndef LASTFUSE_ENGINE_TESTS
// Kit, game and app tests may also set up the game's own session.
#include "app/session.h"
#endif

namespace lf::test {

inline constexpr double frame_seconds = 1.0 / 60.0;

// A world over `assets` (empty: the shipped assets); each test library links the version for
// its layer (engine_world.cpp or game_world.cpp).
std::unique_ptr<World> make_test_world(const std::filesystem::path& assets = {});

class WorldTest : public ::testing::Test {
  protected:
    WorldTest() : world_(make_test_world()), world(*world_) {}

    void run_frames(int n) {
        for (int i = 0; i < n; ++i) world.step(frame_seconds);
    }
    // Frames of 1/60 s real time until `seconds` have passed.
    void run_for(double seconds) {
        const int frames = static_cast<int>(seconds / frame_seconds + 0.5);
        run_frames(frames);
    }

    // Opens a scene now; fails the test with the loader's errors.
    void open(std::string_view scene) {
        std::vector<std::string> errors;
        const bool opened = world.open_scene(scene, &errors);
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        ASSERT_TRUE(opened) << all;
    }

    GameObject& object(std::string_view path) {
        GameObject* found = world.find_path(path);
        if (!found) throw std::runtime_error("no object at " + std::string(path));
        return *found;
    }

    // Taps the button at `path` as a player would; false when it could not be pressed.
    bool click(std::string_view path);

    Prefs& prefs() { return world.prefs(); }
    const Log& log() { return world.log(); }
    RecordingUrlOpener& urls() { return static_cast<RecordingUrlOpener&>(*world.platform().urls); }

  private:
    std::unique_ptr<World> world_;

  protected:
    World& world;
};

}  // namespace lf::test
