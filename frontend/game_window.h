// GameWindow: the game in a window. It owns the window, the world (made as every session
// makes it) and what draws, sounds and reads input for it. One frame() reads the window's
// events, steps the world, draws the 3D view with the effects and the weapon in hand, the
// canvas, the overlay, the mission HUD, subtitles, the ad card and the debug console (F1), and
// shows the picture. With a recorder, each frame's inputs are kept as a replay (app/replay).
// `lastfuse play`, its window scripts, the window tests and the window benchmark all drive it.
//
// The mouse is taken for looking only by a click on the 3D view while a run is on and no panel
// is up (hud_in_play); a panel, Esc, the pause and focus loss give it back, and a click on a
// widget is always a widget click; for a moment after a panel takes the mouse back, a press
// is not taken as a click at all (it was the fire button, held as the panel came up).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/session.h"
#include "engine/core/ref.h"
#include "frontend/canvas_layout.h"
#include "frontend/combat_feedback.h"
#include "frontend/debug_console.h"
#include "frontend/particles.h"
#include "frontend/subtitles.h"
#include "frontend/ui_notice.h"
#include "frontend/window.h"

union SDL_Event;

namespace lf {

class Button;
class Painter;
class Recorder;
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

// The interface's own sounds, which the game's scenes do not play: a button under the pointer,
// and the back key when it acts.
struct WindowSounds {
    std::string hover = "UI_Hover";
    std::string back = "UI_Back";
};

class GameWindow {
  public:
    GameWindow(const SessionOptions& session, const WindowOptions& window);
    // Over a world already made (a replay's), with `session`'s assets for sound and pictures.
    GameWindow(std::unique_ptr<World> world, const SessionOptions& session,
               const WindowOptions& window);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    World& world() { return *world_; }
    Window& window() { return window_; }
    const CanvasLayout& layout() const { return layout_; }
    const DebugConsole& debug_console() const { return *console_; }
    DebugConsole& debug_console() { return *console_; }
    // From now on each frame's inputs go to `recorder` (a replay file) before the world steps.
    void record(std::unique_ptr<Recorder> recorder);
    // A script's step that acted on the world itself joins the recording, if there is one.
    void record_step(const std::string& line);
    // Off while a replay plays in the window: the player's mouse and keys reach only the
    // debug console and the window itself (F1, F11, closing).
    void set_player_input(bool on) { player_input_ = on; }
    const Subtitles& subtitles() const { return subtitles_; }
    // The close button of the ad placeholder card on screen, if one shows.
    std::optional<ScreenRect> card_close() const {
        const auto place = shown_card();
        return place ? std::optional<ScreenRect>(place->close) : std::nullopt;
    }
    bool mouse_captured() const { return captured_; }
    // Addresses the game opens go through `opener`, and the window says what came of each.
    void set_url_opener(std::unique_ptr<UrlOpener> opener);
    const UiNotice& notice() const { return notice_; }
    const CombatFeedback& feedback() const { return feedback_; }
    const ParticleSystem& particles() const { return particles_; }
    // The HUD's hints drawn in the last frame (what to press), in drawing order.
    const std::vector<std::string>& hud_hints() const { return hud_hints_; }
    // Seconds of a press taken as fire that a panel coming up ignores: a player firing as the
    // run ends would otherwise press the panel's button under the pointer unseen.
    static constexpr double panel_click_guard = 0.6;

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
    // The setting window.render_scale, kept from 0.25 to 1 (1 when missing or not a number): the
    // 3D view's size against the window's.
    float render_scale() const;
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
    void click(float window_x, float window_y);
    glm::vec2 drawable(glm::vec2 window_point) const;
    void drag_to(float x);
    // False when no such button shows.
    bool press_button(std::string_view name);
    void hover(glm::vec2 window_point);
    void play_ui(const std::string& clip);
    void set_captured(bool captured);
    bool can_look() const;
    void play_controls();
    void pause_mission();
    void look(const SDL_Event& event);
    // After each step: how fast the player really walks and the view turns, and when the
    // player fell, for the weapon's sway, the crosshair and the death veil.
    void follow_player(double seconds);

    Window window_;
    Subtitles subtitles_;
    UiNotice notice_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<SceneView> scene_view_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<TextureLibrary> textures_;
    CanvasLayout layout_;
    WindowSounds sounds_;
    const Button* hovered_ = nullptr;   // compared, never followed: it may be gone
    std::optional<glm::vec2> pointer_;  // the free pointer in drawable pixels, for the hover look
    Ref<GameObject> dragged_;           // the slider under a held button
    CombatFeedback feedback_;
    ParticleSystem particles_;
    std::unique_ptr<DebugConsole> console_;
    std::unique_ptr<Recorder> recorder_;
    bool player_input_ = true;
    bool captured_ = false;
    bool fire_held_ = false;
    bool quit_ = false;
    double frame_ms_ = 0.0;
    double engine_ms_ = 0.0;
    std::vector<std::string> hud_hints_;
    double panel_guard_until_ = -1e9;  // unscaled time
    // What follow_player() keeps between frames.
    struct Pace {
        Ref<GameObject> player;
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        float pitch = 0.0f;
        float walk = 0.0f;      // 0 standing to 1 at the motor's full speed, smoothed
        glm::vec2 turn{0.0f};   // degrees a second, smoothed
        double died_at = -1.0;  // unscaled time the health ran out; negative while alive
    } pace_;
};

}  // namespace lf
