// GameWindow: the game in a window. It owns the window, the world (made as every session
// makes it) and what draws, sounds and reads input for it. One frame() reads the window's
// events, steps the world, draws the 3D view, the canvas, the overlay, subtitles, the ad card
// and the console, and shows the picture. `lastfuse play`, the window tests and the window
// benchmark all drive it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/session.h"
#include "frontend/canvas_layout.h"
#include "frontend/console.h"
#include "frontend/subtitles.h"
#include "frontend/window.h"

union SDL_Event;

namespace lf {

class Painter;
class SceneView;
class TextCache;
class TextureLibrary;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top

    // Pixel (x, y) from the top left as 0xRRGGBB.
    std::uint32_t rgb(int x, int y) const;
};

class GameWindow {
  public:
    GameWindow(const SessionOptions& session, const WindowOptions& window);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    World& world() { return *world_; }
    Window& window() { return window_; }
    const CanvasLayout& layout() const { return layout_; }
    const Console& console() const { return console_; }
    const Subtitles& subtitles() const { return subtitles_; }
    // The close button of the ad placeholder card on screen, if one shows.
    std::optional<ScreenRect> card_close() const {
        const auto place = shown_card();
        return place ? std::optional<ScreenRect>(place->close) : std::nullopt;
    }
    bool mouse_captured() const { return captured_; }

    // Opens a scene now; the loader's errors are appended to `errors`.
    bool open_scene(std::string_view name, std::vector<std::string>* errors = nullptr);

    // Reads the events, steps the world by `seconds`, draws and shows. False once the window
    // was closed or the game asked to quit.
    bool frame(double seconds);
    // Draws the current state without stepping and reads it back.
    Picture picture();
    // Writes picture() as a PNG; false with the reason in `error`.
    bool save_png(const std::filesystem::path& file, std::string* error = nullptr);

    // Milliseconds the last frame() took in all, and in the world's own step.
    double frame_ms() const { return frame_ms_; }
    double engine_ms() const { return engine_ms_; }

  private:
    void handle(const SDL_Event& event);
    void draw();
    struct CardPlace {
        ScreenRect card;
        ScreenRect close;
    };
    // Where the ad placeholder card shows, when one does.
    std::optional<CardPlace> shown_card() const;
    void draw_cards();
    void click(float x, float y);
    void press_button(std::string_view name);
    void set_captured(bool captured);
    bool can_look() const;
    void play_controls();
    void pause_mission();

    Window window_;
    Console console_;
    Subtitles subtitles_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<SceneView> scene_view_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<TextureLibrary> textures_;
    CanvasLayout layout_;
    bool captured_ = false;
    bool fire_held_ = false;
    bool quit_ = false;
    double frame_ms_ = 0.0;
    double engine_ms_ = 0.0;
};

}  // namespace lf
