// WindowTest: the game in a real window (under Xvfb in the test run), driven by synthetic SDL
// events at the buttons' screen positions, with 1/60 s frames and framebuffer probes.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "frontend/game_window.h"
#include "frontend/window_script.h"

namespace lf::test {

class WindowTest : public ::testing::Test {
  protected:
    static constexpr double frame = 1.0 / 60.0;

    WindowTest() : WindowTest(SessionOptions{}) {}
    explicit WindowTest(const SessionOptions& session, const WindowOptions& window = {})
        : game_(session, window) {}

    GameWindow& game() { return game_; }
    World& world() { return game_.world(); }

    void open(std::string_view scene) {
        std::vector<std::string> errors;
        const bool opened = game_.open_scene(scene, &errors);
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        ASSERT_TRUE(opened) << all;
        run_frames(1);
    }
    void run_frames(int n) {
        for (int i = 0; i < n; ++i) game_.frame(frame);
    }
    void run_for(double seconds) { run_frames(static_cast<int>(seconds / frame + 0.5)); }

    // A left click where the named button shows; fails when it does not show.
    void click(std::string_view name) {
        const CanvasElement* e = game_.layout().find(name);
        ASSERT_TRUE(e) << "no \"" << name << "\" on screen";
        click_at(e->rect.x + e->rect.width * 0.5f, e->rect.y + e->rect.height * 0.5f);
    }
    void click_at(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        SDL_PushEvent(&e);
        run_frames(1);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        run_frames(1);
    }
    // The free pointer moved to (x, y), as a hand on the mouse moves it.
    void point_at(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        SDL_PushEvent(&e);
        run_frames(1);
    }
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        run_frames(1);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        run_frames(1);
    }
    bool shows(std::string_view name) { return game_.layout().find(name) != nullptr; }
    // Plays window script steps (frontend/window_script.h); fails with the steps' reports.
    void script(std::string_view steps) {
        std::ostringstream out;
        EXPECT_TRUE(play_window_script(game_, "script", steps, out)) << out.str();
    }

    // Pixels of the rectangle within `tolerance` (per channel) of the colour 0xRRGGBB.
    static int count_near(const Picture& p, const ScreenRect& r, std::uint32_t rgb, int tolerance) {
        int found = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
                const std::uint32_t c = p.rgb(x, y);
                bool near = true;
                for (int shift : {16, 8, 0}) {
                    const int a = static_cast<int>((c >> shift) & 0xff);
                    const int b = static_cast<int>((rgb >> shift) & 0xff);
                    near = near && std::abs(a - b) <= tolerance;
                }
                found += near ? 1 : 0;
            }
        }
        return found;
    }
    // The mean of the rectangle's channels, 0 to 255.
    static double mean_level(const Picture& p, const ScreenRect& r) {
        double sum = 0.0;
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
                const std::uint32_t c = p.rgb(x, y);
                sum += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
                n += 3;
            }
        }
        return n ? sum / n : 0.0;
    }
    // How many different colours the rectangle holds: a drawn text holds many.
    static int colour_count(const Picture& p, const ScreenRect& r) {
        std::vector<std::uint32_t> seen;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
                const std::uint32_t c = p.rgb(x, y);
                if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
            }
        }
        return static_cast<int>(seen.size());
    }

  private:
    GameWindow game_;
};

}  // namespace lf::test
