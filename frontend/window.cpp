/*
 * Opens an SDL window with an OpenGL 3.3 core context and tears both down in reverse order. The GL
 * attributes are set before the window is created because SDL reads them then. Once the
 * constructor returns, the context is current on the calling thread.
 */
#include "frontend/window.h"

#include <stdexcept>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace lf {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(const WindowOptions& options) : fullscreen_(options.fullscreen) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("cannot open a window");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        // No destructor runs after a throw in the constructor, so each failure path releases what
        // was opened before it.
        SDL_Quit();
        fail("cannot open a window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
        fail("no OpenGL 3.3 core context");
    }
    // Vertical sync would tie a hidden window's frames to a display that never shows them.
    SDL_GL_SetSwapInterval(options.hidden ? 0 : 1);
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

glm::ivec2 Window::size() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Counted in pixels, which can exceed the window's own units on a high-DPI display. Never
    // below 1, so dividing by the height is defined.
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::set_fullscreen(bool on) {
    // The flag follows only a switch SDL reports as done.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

}  // namespace lf
