// Window: the SDL2 window with its OpenGL 3.3 core context (through libepoxy), opened and
// closed with the object. SDL's video, audio and event systems live as long as it does.
#pragma once

#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace lf {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // tests and benchmarks draw without showing the window
    std::string title = "Last Fuse";
};

class Window {
  public:
    // Throws std::runtime_error with SDL's reason when there is no display or no GL 3.3.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels.
    glm::ivec2 size() const;
    void swap();
    bool fullscreen() const { return fullscreen_; }
    void set_fullscreen(bool on);
    SDL_Window* handle() const { return window_; }
    void* gl_context() const { return context_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace lf
