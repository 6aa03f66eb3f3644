/*
 * Plays a scenario's window steps by turning them into SDL events and game frames.
 * play_window_script hooks a WindowSteps object into the world's ScenarioDriver, runs the parsed
 * text and unhooks it again. Each window step lands in run, which picks a helper by the step's
 * word; the helpers build an event, queue it and play a frame so that the game can take it in. The
 * pointer position carries over from step to step, so a press lands where the last move or click
 * left it.
 */
#include "frontend/window_script.h"

#include <cctype>
#include <cmath>
#include <variant>

#include <SDL2/SDL.h>

#include "app/scenario/scenario_driver.h"
#include "app/scenario/scenario_runner.h"
#include "engine/input/key.h"
#include "frontend/game_window.h"

namespace lf {

namespace {

// Function keys are read first: "f5" gives SDLK_F1 + 4, which is SDLK_F5. SDL numbers F1 to F12 in
// a row, so the sum holds for those. A lone "f" is too short for this branch and is looked up as a
// letter.
SDL_Keycode keycode_of(const std::string& name) {
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1])))
        return SDLK_F1 + (std::stoi(name.substr(1)) - 1);
    const auto key = key_from_name(name);
    if (!key) return SDLK_UNKNOWN;
    const int k = static_cast<int>(*key);
    // Relies on Key listing a to z from zero and then digit0 to digit9 in order, as SDL's keycodes
    // for them do: value 2 gives SDLK_a + 2, which is SDLK_c.
    if (k <= static_cast<int>(Key::z)) return SDLK_a + k;
    if (k <= static_cast<int>(Key::digit9)) return SDLK_0 + (k - static_cast<int>(Key::digit0));
    switch (*key) {
        case Key::space:
            return SDLK_SPACE;
        case Key::escape:
            return SDLK_ESCAPE;
        case Key::up:
            return SDLK_UP;
        case Key::down:
            return SDLK_DOWN;
        case Key::left:
            return SDLK_LEFT;
        // A key added to Key after the digits needs its own case above, or it comes out as the
        // right arrow.
        default:
            return SDLK_RIGHT;
    }
}

// Pushes the window's events and plays its frames; the pointer starts at the window's centre.
class WindowSteps {
  public:
    explicit WindowSteps(GameWindow& game)
        : game_(game),
          pointer_(static_cast<float>(game.window().size().x) * 0.5f,
                   static_cast<float>(game.window().size().y) * 0.5f) {}

    void frame() { game_.frame(ScenarioDriver::frame_seconds); }

    // Any word not matched above the end is taken as a screenshot, so a new window step must be
    // handled before that point.
    WindowStepResult run(const Step& step) {
        const std::string& w = step.word;
        if (w == "mouse click") return click(step);
        if (w == "mouse move") {
            const glm::vec2 d{static_cast<float>(std::get<double>(step.args[0])),
                              static_cast<float>(std::get<double>(step.args[1]))};
            SDL_Event e = with_window(SDL_MOUSEMOTION);
            // Kept unrounded so that small moves add up: two moves of 0.4 from 640 send x as 640
            // and then 641.
            pointer_ += d;
            e.motion.x = static_cast<int>(std::lround(pointer_.x));
            e.motion.y = static_cast<int>(std::lround(pointer_.y));
            e.motion.xrel = static_cast<int>(std::lround(d.x));
            e.motion.yrel = static_cast<int>(std::lround(d.y));
            push(e);
            return {};
        }
        if (w == "mouse down" || w == "mouse up") {
            button(w == "mouse down");
            return {};
        }
        if (w == "key down" || w == "key up" || w == "key tap") {
            const SDL_Keycode code = keycode_of(std::get<std::string>(step.args[0]));
            // A tap passes both tests, so it plays one frame with the key down and one with it up.
            if (w != "key up") key(code, true);
            if (w != "key down") key(code, false);
            return {};
        }
        if (w == "wait") {
            // Rounds to the nearest whole frame: 0.5 s is 30 frames of 1/60 s, and a wait under
            // half a frame plays none.
            const auto frames =
                std::llround(std::get<double>(step.args[0]) / ScenarioDriver::frame_seconds);
            for (long long i = 0; i < frames; ++i) frame();
            return {};
        }
        // screenshot
        std::string error;
        if (!game_.save_png(std::get<std::string>(step.args[0]), &error))
            return {false, true, "a screenshot written", error};
        return {};
    }

  private:
    SDL_Event with_window(Uint32 type) const {
        SDL_Event e{};
        e.type = type;
        // Every event type that names a window keeps the id in the same place.
        e.window.windowID = SDL_GetWindowID(game_.window().handle());
        return e;
    }

    // SDL copies the event into its queue, so the caller's local may go away. The frame must come
    // after the push to see the event.
    void push(SDL_Event& e) {
        SDL_PushEvent(&e);
        frame();
    }

    WindowStepResult click(const Step& step) {
        if (const auto* name = std::get_if<std::string>(&step.args[0])) {
            // A name is looked up in the current layout and clicked at its centre: x 100 and width
            // 40 give 120. A name not found fails the step before the pointer moves or an event is
            // sent.
            const CanvasElement* e = game_.layout().find(*name);
            if (!e) return {false, false, "\"" + *name + "\" on screen", "none shown"};
            pointer_ = {e->rect.x + e->rect.width * 0.5f, e->rect.y + e->rect.height * 0.5f};
        } else {
            pointer_ = {static_cast<float>(std::get<double>(step.args[0])),
                        static_cast<float>(std::get<double>(step.args[1]))};
        }
        SDL_Event move = with_window(SDL_MOUSEMOTION);
        move.motion.x = static_cast<int>(std::lround(pointer_.x));
        move.motion.y = static_cast<int>(std::lround(pointer_.y));
        // Queued without a frame of its own, so the move and the press reach the same frame, move
        // first. The release gets the next one.
        SDL_PushEvent(&move);
        button(true);
        button(false);
        return {};
    }

    void button(bool down) {
        SDL_Event e = with_window(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround(pointer_.x));
        e.button.y = static_cast<int>(std::lround(pointer_.y));
        push(e);
    }

    void key(SDL_Keycode code, bool down) {
        SDL_Event e = with_window(down ? SDL_KEYDOWN : SDL_KEYUP);
        e.key.keysym.sym = code;
        // SDL finds the scancode through the current keyboard layout, so readers of either code
        // see the same key.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }

    GameWindow& game_;
    glm::vec2 pointer_;
};

}  // namespace

bool play_window_script(GameWindow& game, const std::string& file, std::string_view text,
                        std::ostream& out) {
    WindowSteps steps(game);
    ScenarioDriver& driver = game.world().service<ScenarioDriver>();
    driver.frame = [&steps] { steps.frame(); };
    driver.window_step = [&steps](const Step& step) { return steps.run(step); };
    // A recording keeps what the script did to the world besides its input and frames.
    driver.step_played = [&game](const Step& step) { game.record_step(step.source); };
    const bool passed = play_scenario(game.world(), file, parse_scenario(text), out);
    // The hooks refer to `steps`, which ends with this function, so the driver must not keep them.
    driver.frame = nullptr;
    driver.window_step = nullptr;
    driver.step_played = nullptr;
    return passed;
}

}  // namespace lf
