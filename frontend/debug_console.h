// DebugConsole: the F1 overlay, drawn with Dear ImGui over the game. The scene tree; the selected
// object's transform and its components with every registered field, edited live through the
// registry's one description (engine/scene/field_edit.h, as a scene file would set them); the
// log with filters; frame-time and engine-share graphs; the saved values; time scale and pause;
// and a button that writes the scene as it stands to a file. Open, it takes the mouse and the
// keys typed into it; closed, it takes nothing and costs nothing.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/log.h"

struct SDL_Window;
union SDL_Event;

namespace lf {

class GameObject;
class World;

class DebugConsole {
  public:
    static constexpr std::size_t kept_lines = 500;
    static constexpr std::size_t kept_frames = 240;

    DebugConsole(SDL_Window* window, void* gl_context);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    void toggle() { open_ = !open_; }
    bool open() const { return open_; }
    // Stepping stopped from the debug console (the frames are still drawn).
    bool paused() const { return open_ && paused_; }

    // True when the event is the debug console's: the game must not see it.
    bool handle(const SDL_Event& event);
    void add(const LogLine& line);
    const std::deque<LogLine>& lines() const { return lines_; }
    void add_frame(double frame_ms, double engine_ms);

    // Draws over whatever was drawn this frame.
    void draw(World& world);

    // Where "Save scene" writes (a path typed in the debug console); for tests.
    void set_save_path(std::string path) { save_path_ = std::move(path); }

  private:
    void draw_tree(World& world);
    void draw_node(GameObject& object);
    void draw_selected(World& world);
    void draw_log();
    void draw_timing(World& world);
    void draw_saved(World& world);
    GameObject* selected(World& world) const;

    std::optional<glm::vec2> mouse_;  // where the last mouse event was
    bool left_down_ = false;
    bool left_pressed_ = false;  // a press not yet seen by a frame
    bool open_ = false;
    bool paused_ = false;
    std::string selected_path_;
    std::deque<LogLine> lines_;
    std::string log_filter_;
    bool show_debug_ = true;
    bool show_errors_ = true;
    std::array<float, kept_frames> frame_ms_{};
    std::array<float, kept_frames> engine_share_{};
    std::size_t next_frame_ = 0;
    std::string save_path_ = "saved_scene.json";
    std::string save_result_;
    std::string edit_error_;
};

}  // namespace lf
