/*
 * Runs the playable game loop: SDL events become presses, looks and clicks, the world steps, and
 * the result is painted in layers. Widget lookups, hit tests and the checks for a live HUD go
 * through layout_, which is rebuilt on every draw, on a resize and after a scene load. captured_
 * decides whether a mouse event turns the view and fires or works the canvas, and changes only
 * through set_captured(). follow_player() condenses the player's movement and health into pace_,
 * which drawing and the fire control then read. Panels may stop game time, so click guards, death
 * and captions are timed on the world's unscaled clock.
 */
#include "frontend/game_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "app/replay/replay_session.h"
#include "engine/audio/audio_service.h"
#include "engine/config/settings.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/widgets.h"
#include "engine/render/overlay.h"
#include "engine/scene/asset_library.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui.h"
#include "frontend/canvas_view.h"
#include "frontend/hud_overlay.h"
#include "frontend/mouse_look.h"
#include "frontend/painter.h"
#include "frontend/scene_view.h"
#include "frontend/sdl_audio.h"
#include "frontend/text_cache.h"
#include "frontend/texture_library.h"
#include "kits/ads/stand_in.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/player_motor.h"
#include "kits/shooter/touch_look.h"
#include "kits/shooter/weapons.h"
#include "kits/widgets/controls.h"

namespace lf {

namespace {

using SteadyClock = std::chrono::steady_clock;

double ms_between(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Maps by offset inside two runs, so it relies on Key listing its letters and its digits in
// unbroken order, as SDL does: SDLK_c is two past SDLK_a and gives Key::a + 2. A key outside the
// mapping yields nullopt and never reaches Input.
std::optional<Key> key_of(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::a) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::digit0) + (code - SDLK_0));
    switch (code) {
        case SDLK_SPACE:
            return Key::space;
        case SDLK_ESCAPE:
            return Key::escape;
        case SDLK_UP:
            return Key::up;
        case SDLK_DOWN:
            return Key::down;
        case SDLK_LEFT:
            return Key::left;
        case SDLK_RIGHT:
            return Key::right;
        default:
            return std::nullopt;
    }
}

// What the window itself answers whoever plays: closing, resizing, focus, F1 and F11.
bool window_event(const SDL_Event& event) {
    // Every window event passes, not just closing, so resizing, focus loss and the pointer leaving
    // are still handled with player input off.
    if (event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT) return true;
    return event.type == SDL_KEYDOWN &&
           (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_F11);
}

// The render target the 3D view is drawn into at a render scale under 1.
constexpr const char* scaled_view = "(the 3D view at its render scale)";

// An empty path in the options stands for the default assets folder.
std::filesystem::path assets_of(const SessionOptions& session) {
    return session.assets.empty() ? default_assets_dir() : session.assets;
}

}  // namespace

// Four bytes a pixel, rows from the top: in a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
// 1) * 4 = 36. The coordinates must lie inside the picture, as the index is not checked. Alpha is
// left out of the result.
std::uint32_t Picture::rgb(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return (std::uint32_t{rgba[i]} << 16) | (std::uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
}

GameWindow::GameWindow(const SessionOptions& session, const WindowOptions& window)
    : GameWindow(nullptr, session, window) {}

// The two layout callbacks read text_ and textures_ through this, and those are made only at the
// end of the body, so nothing here may build the layout before then. window_ is the first member
// because the console and the drawing objects need its GL context.
GameWindow::GameWindow(std::unique_ptr<World> world, const SessionOptions& session,
                       const WindowOptions& window)
    : window_(window),
      layout_(
          [this](const std::string& words, int pixels) { return text_->measure(words, pixels); },
          [this](const std::string& sprite) { return textures_->size(sprite); }) {
    world_ = world ? std::move(world) : make_world(session);
    console_ = std::make_unique<DebugConsole>(window_.handle(), window_.gl_context());
    // The world logged while it was being made, before the console existed. The sink catches lines
    // from now on and the loop below copies the earlier ones, so the console starts with the whole
    // log.
    world_->log().add_sink([this](const LogLine& line) { console_->add(line); });
    for (const LogLine& line : world_->log().lines()) console_->add(line);
    const auto assets = assets_of(session);
    std::vector<std::string> errors;
    // Both loaders add to one list, which goes to the log as errors once both have run.
    subtitles_ = Subtitles::load(assets / "sounds" / "voices.json", errors);
    particles_.set_tuning(EffectTuning::load(assets / "config" / "effects.json", errors));
    for (const auto& e : errors) world_->log().error(e);
    // An exception while the sound back end is made costs only the sound: it is logged and the
    // window goes on. The callback stamps each voice with unscaled time, the same clock draw()
    // passes to subtitles_.shown().
    try {
        World& w = *world_;
        world_->service<AudioService>().set_backend(std::make_unique<SdlAudio>(
            w, w.log(), assets / "sounds", [this, &w](const VoiceStart& voice) {
                subtitles_.voice_started(voice, w.unscaled_time());
            }));
    } catch (const std::exception& e) {
        world_->log().error(std::string(e.what()) + "; playing without sound");
    }
    painter_ = std::make_unique<Painter>();
    scene_view_ = std::make_unique<SceneView>();
    text_ = std::make_unique<TextCache>(assets);
    textures_ = std::make_unique<TextureLibrary>(assets, world_->log());
}

GameWindow::~GameWindow() {
    // Relative mouse mode belongs to SDL rather than to this object, so it is switched off
    // explicitly. The world goes while console_ still lives, because its log sink writes there.
    set_captured(false);
    recorder_.reset();
    // The world (and its sound back end) goes before the GL objects and the window.
    world_.reset();
}

// Input learns the window size before the load, so anything that asks for it while the scene opens
// gets the current one. Feedback, particles and layout are renewed even when the load fails, since
// they may describe the scene before. The return value is the loader's.
bool GameWindow::open_scene(std::string_view name, std::vector<std::string>* errors) {
    const glm::ivec2 size = window_.size();
    world_->service<Input>().set_screen_size(size.x, size.y);
    const bool opened = world_->open_scene(name, errors);
    feedback_.clear();
    particles_.clear();
    layout_.build(*world_, size.x, size.y);
    return opened;
}

bool GameWindow::frame(double seconds) {
    const auto t0 = SteadyClock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // A replay feeds the screen size and the fire button it recorded.
    if (player_input_) {
        // The size is sent again each frame and the fire state with it, before the step that reads
        // them.
        const glm::ivec2 size = window_.size();
        world_->service<Input>().set_screen_size(size.x, size.y);
        play_controls();
    }
    const auto t1 = SteadyClock::now();
    // While the console pauses the game, neither the recorder nor the world advances, so a
    // recording holds just the frames that were stepped. The recorder goes first because it must
    // keep the inputs this step is about to use. Drawing and events carry on, or the console could
    // not be used to resume.
    if (!console_->paused()) {
        if (recorder_) recorder_->frame(seconds);
        world_->step(seconds);
    }
    world_->service<AudioService>().refresh();
    const auto t2 = SteadyClock::now();
    // Feedback and pace are taken after the step and before draw(), so the picture shows this
    // frame's state.
    feedback_.update(*world_);
    follow_player(seconds);
    // When looking is no longer possible the mouse is freed and a guard starts: at unscaled time
    // 12.0, click() ignores presses until 12.6. Game time would not do here, as it stands still
    // under a pause panel.
    if (captured_ && !can_look()) {
        set_captured(false);
        panel_guard_until_ = world_->unscaled_time() + panel_click_guard;
    }
    draw();
    window_.swap();
    text_->end_frame();
    // The total includes the swap, so any wait for the display counts in it. The engine's share
    // runs from t1 to t2 and covers recording and the audio refresh besides the step.
    frame_ms_ = ms_between(t0, SteadyClock::now());
    engine_ms_ = ms_between(t1, t2);
    console_->add_frame(frame_ms_, engine_ms_);
    return !quit_ && !world_->platform().app->quit_requested();
}

// Replaces any recorder already running; a null one ends the recording.
void GameWindow::record(std::unique_ptr<Recorder> recorder) {
    recorder_ = std::move(recorder);
}

void GameWindow::record_step(const std::string& line) {
    if (recorder_) recorder_->step_played(line);
}

// An event passes three gates in order: the console may consume it, then with player input off
// only window events go on, and then the switch acts on it. A key typed into the console therefore
// never reaches the game.
void GameWindow::handle(const SDL_Event& event) {
    if (console_->handle(event)) return;
    if (!player_input_ && !window_event(event)) return;
    Input& input = world_->service<Input>();
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // With no pointer position, draw() stops lighting the button the pointer was last
            // over.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.reset();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                set_captured(false);
                pause_mission();
            }
            // Clicks that follow in this batch of events land on the new layout.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const glm::ivec2 size = window_.size();
                input.set_screen_size(size.x, size.y);
                layout_.build(*world_, size.x, size.y);
            }
            break;
        case SDL_KEYDOWN: {
            // Only the first press counts. Otherwise a held Esc would flip between pause and
            // resume at the keyboard's repeat rate.
            if (event.key.repeat) break;
            const SDL_Keycode code = event.key.keysym.sym;
            if (code == SDLK_F1) {
                console_->toggle();
                // The debug console takes the mouse while it is open.
                if (console_->open()) set_captured(false);
                break;
            }
            if (code == SDLK_F11) {
                window_.set_fullscreen(!window_.fullscreen());
                break;
            }
            // The key goes to Input as well as to the shortcuts below, so Esc, E and H reach the
            // game's own code too.
            if (auto key = key_of(code)) input.press(*key);
            if (code == SDLK_ESCAPE) {
                // Esc frees the mouse even when no button answers. The button is chosen by the
                // clock: Pause while time runs, Resume while it stands still. The sound plays only
                // if that button was really pressed.
                set_captured(false);
                // In a mission the back key pauses, and on the pause panel it resumes.
                if (press_button(world_->time_scale() > 0.0f ? "Pause" : "Resume"))
                    play_ui(sounds_.back);
            }
            if (code == SDLK_e) press_button("DefusePrompt");
            if (code == SDLK_h) press_button("Medikit");
            break;
        }
        case SDL_KEYUP:
            if (auto key = key_of(event.key.keysym.sym)) input.release(*key);
            break;
        case SDL_MOUSEMOTION:
            // A captured mouse has only relative movement to offer, which turns the view. A free
            // one has a position: Input gets it in window coordinates, while hovering and dragging
            // convert it to drawable pixels.
            if (captured_) {
                look(event);
            } else {
                input.move_pointer(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                hover({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                // The slider may be destroyed in mid-drag, hence the check that it is alive. The
                // button state in the event ends the drag even if the release was never seen.
                if (dragged_.alive() && (event.motion.state & SDL_BUTTON_LMASK))
                    drag_to(drawable({static_cast<float>(event.motion.x),
                                      static_cast<float>(event.motion.y)})
                                .x);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // The same button is the trigger while the mouse is captured and a pointer click
            // otherwise.
            if (captured_) {
                fire_held_ = true;
            } else {
                click(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Both uses of the button are ended whichever mode is on, since capture may have
            // changed between press and release.
            if (event.button.button == SDL_BUTTON_LEFT) {
                fire_held_ = false;
                dragged_ = {};
            }
            break;
        default:
            break;
    }
}

void GameWindow::look(const SDL_Event& event) {
    // If several look controls are active the last one found is used. With none, the movement is
    // dropped.
    const shooter::TouchLook* control = nullptr;
    for (const shooter::TouchLook* l : world_->find_all<shooter::TouchLook>()) {
        if (l->is_active_and_enabled()) control = l;
    }
    if (!control) return;
    // Read at every movement, so a change of the setting is felt at once.
    const float setting = world_->prefs().get_float(shooter::TouchLook::sensitivity_key,
                                                    shooter::TouchLook::default_sensitivity);
    world_->service<Input>().add_look(mouse_look_input(
        {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)}, setting,
        control->sensitivity_x));
}

void GameWindow::follow_player(double seconds) {
    GameObject* player = world_->find(shooter::player_name);
    // Player objects are compared by identity, so a reloaded scene starts a fresh pace. The
    // position is taken at once, or the first frame would measure a walk from the origin.
    if (!player || player != pace_.player.get()) {
        // Another run (or none): start from standing, alive.
        pace_ = {};
        pace_.player = Ref<GameObject>(player);
        if (!player) return;
        pace_.position = player->transform().position();
    }
    const auto* look = player->get_component<shooter::TouchLook>();
    const auto* motor = player->get_component<shooter::PlayerMotor>();
    // Two clocks are in use: dt is game time and drives the walk, while seconds is real time and
    // drives the smoothing of the turn.
    const float dt = static_cast<float>(world_->delta_time());
    const glm::vec3 at = player->transform().position();
    if (dt > 0.0f) {
        // Height is left out, so falling or jumping on the spot is not walking. With a speed of 5,
        // moving 0.08 m in 0.02 s is 4 m/s and gives a walk of 0.8. A missing motor or a speed of
        // zero falls back to 5, which also keeps the division sound.
        const glm::vec2 moved{at.x - pace_.position.x, at.z - pace_.position.z};
        const float full = motor && motor->speed > 0.0f ? motor->speed : 5.0f;
        // A jump of metres in a frame is a placing, not a walk.
        const float walk =
            glm::length(moved) > full ? 0.0f : std::min(glm::length(moved) / dt / full, 1.0f);
        // Closes part of the gap each step: at dt 0.02 a fifth of it, so 0 moves to 0.16 on the
        // way to 0.8. The cap at 1 prevents overshooting when a step lasts over a tenth of a
        // second.
        pace_.walk += (walk - pace_.walk) * std::min(1.0f, dt * 10.0f);
    }
    // Stored even when game time stands still, so being moved during a pause is not counted as
    // walking afterwards.
    pace_.position = at;
    if (look) {
        // The short way round is taken: from 350 to 10 degrees the difference is -340, which wraps
        // to 20. Without this, crossing the seam would look like a violent spin.
        float yaw = look->yaw() - pace_.yaw;
        while (yaw > 180.0f) yaw -= 360.0f;
        while (yaw < -180.0f) yaw += 360.0f;
        const float pitch = pace_.pitch - look->pitch();  // pitch is negative looking up
        const float real = static_cast<float>(seconds);
        // In a pause the target is zero, so the turn eases to rest instead of freezing at its last
        // value. The test on real time also prevents a division by zero.
        const glm::vec2 turn =
            dt > 0.0f && real > 0.0f ? glm::vec2(yaw, pitch) / real : glm::vec2(0.0f);
        pace_.turn += (turn - pace_.turn) * std::min(1.0f, real * 12.0f);
        pace_.yaw = look->yaw();
        pace_.pitch = look->pitch();
    }
    // The health gauge below a tenth is the end of the run, whatever the panels do after.
    const CanvasElement* health = layout_.find("PlayerHealth");
    // A layout without the gauge, or a gauge without an image, does not count as down.
    const bool down = health && health->image && health->image->fill_amount() < 0.1f;
    // Only the first moment is kept, as the veil and the lowering weapon are timed from it. It is
    // cleared only when the gauge is up again and the HUD is in play, so a panel that hides the
    // gauge does not revive the player.
    if (down && pace_.died_at < 0.0) pace_.died_at = world_->unscaled_time();
    if (!down && hud_in_play(layout_)) pace_.died_at = -1.0;
}

glm::vec2 GameWindow::drawable(glm::vec2 at) const {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.handle(), &w, &h);
    const glm::ivec2 size = window_.size();
    // On a window 800 wide with 1600 drawable pixels, x 100 becomes 200. If SDL reports a zero
    // size, the point is returned unscaled rather than divided by zero.
    if (w > 0 && h > 0) {
        at.x *= static_cast<float>(size.x) / static_cast<float>(w);
        at.y *= static_cast<float>(size.y) / static_cast<float>(h);
    }
    return at;
}

// Turns a drawable x into a fraction of the track: on a track from 100 with width 200, x 150 gives
// 0.25, and a slider from 0 to 10 is set to 2.5. Past either end the knob stays at that end. If
// the dragged object has left the layout nothing happens.
void GameWindow::drag_to(float x) {
    for (const CanvasElement& e : layout_.elements()) {
        if (e.object != dragged_.get()) continue;
        const float t = std::clamp((x - e.rect.x) / std::max(e.rect.width, 1.0f), 0.0f, 1.0f);
        if (Slider* s = e.slider)
            slide_widget(*world_, *s, s->min_value + t * (s->max_value - s->min_value));
        if (e.widget_slider) {
            // Kept as the fraction along the track, which is what a replay gives it back.
            world_->service<Input>().note_widget(
                FedInput::of_widget(FedInput::Kind::slide, e.object->path(), {}, t));
            e.widget_slider->set_value(t);
        }
        return;
    }
}

// Offers the press to the ad card, then the canvas, then the world, and stops at the first that
// takes it, so a click on a widget never also taps the scene.
void GameWindow::click(float window_x, float window_y) {
    if (world_->unscaled_time() < panel_guard_until_) return;
    const glm::vec2 at = drawable({window_x, window_y});
    const float x = at.x;
    const float y = at.y;
    // An ad's placeholder card takes the clicks on it only: its close button closes it.
    if (const auto card = shown_card()) {
        const auto inside = [x, y](const ScreenRect& r) {
            return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
        };
        // The close button lies inside the card, so a press on it closes the card and is then
        // swallowed by the next test. The rectangles are a copy and stay usable after the card is
        // gone.
        if (inside(card->close)) world_->service<ads::StandIn>().close_card();
        if (inside(card->card)) return;
    }
    if (const CanvasElement* hit = layout_.hit(x, y)) {
        if (hit->button) {
            click_widget(*world_, *hit->button, {x, y});
        } else {
            // A press on a slider's track moves its knob there, and it follows the drag.
            dragged_ = Ref<GameObject>(hit->object);
            drag_to(x);
        }
        return;
    }
    // The click that captures the mouse is passed on as a tap and does not start held fire; that
    // takes another press.
    world_->service<Input>().tap_at(x, y);
    if (can_look()) set_captured(true);
}

// The sound plays only when the pointer comes onto a different usable button, not at each movement
// over it. Leaving sets hovered_ to null, so coming back sounds again.
void GameWindow::hover(glm::vec2 window_point) {
    const glm::vec2 at = drawable(window_point);
    pointer_ = at;
    const CanvasElement* hit = layout_.hit(at.x, at.y);
    const Button* under = hit && hit->button && hit->button->interactable ? hit->button : nullptr;
    if (under && under != hovered_) play_ui(sounds_.hover);
    hovered_ = under;
}

void GameWindow::play_ui(const std::string& clip) {
    world_->service<AudioService>().play_effect(clip, "Window");
}

// Presses at the button's centre through click_widget(), as click() does for the mouse. Returns
// false if the layout has no such element, it has no button, or something else would take a click
// there.
bool GameWindow::press_button(std::string_view name) {
    const CanvasElement* e = layout_.find(name);
    if (!e || !e->button) return false;
    const glm::vec2 centre{e->rect.x + e->rect.width * 0.5f, e->rect.y + e->rect.height * 0.5f};
    // A key presses a button only where a click would: not one under an end panel (H after a
    // lost run would spend a medikit on nothing).
    if (layout_.hit(centre.x, centre.y) != e) return false;
    click_widget(*world_, *e->button, centre);
    return true;
}

// Each real change drops held fire, so a trigger held as a panel comes up does not go on firing.
// Asking for the current state does nothing, which lets callers release the mouse without checking
// first.
void GameWindow::set_captured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    fire_held_ = false;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

// Looking needs all of these at once: console closed, player input on, time running, HUD in play,
// no ad cards waiting, and an active look control. frame() asks again after each step, so losing
// any one of them frees the mouse.
bool GameWindow::can_look() const {
    if (console_->open() || !player_input_) return false;
    if (world_->time_scale() <= 0.0f || !hud_in_play(layout_)) return false;
    if (const auto* ads = world_->find_service<ads::StandIn>(); ads && !ads->cards().empty())
        return false;
    for (const shooter::TouchLook* look : world_->find_all<shooter::TouchLook>()) {
        if (look->is_active_and_enabled()) return true;
    }
    return false;
}

void GameWindow::play_controls() {
    // R and 1-8 reach the player's weapons as keys; the fire button as the held fire input,
    // which a fallen player lets go of.
    world_->service<Input>().hold_fire(fire_held_ && pace_.died_at < 0.0);
}

// With time already stopped there is nothing to pause, so losing focus on a pause panel leaves it
// as it is.
void GameWindow::pause_mission() {
    if (world_->time_scale() > 0.0f) press_button("Pause");
}

float GameWindow::render_scale() const {
    const auto* settings = world_->find_service<Settings>();
    // Presence and kind are tested before the number is read. Then 0.1 becomes 0.25 and 2 becomes
    // 1, while infinity or NaN gives 1, since clamping would let NaN through.
    if (!settings || !settings->has("window.render_scale") ||
        settings->kind("window.render_scale") != SettingKind::number)
        return 1.0f;
    const double wanted = settings->number("window.render_scale");
    return std::isfinite(wanted) ? static_cast<float>(std::clamp(wanted, 0.25, 1.0)) : 1.0f;
}

void GameWindow::draw() {
    const glm::ivec2 size = window_.size();
    // The weapon in hand shows from the start of the run, over the pause too.
    ViewmodelInput held;
    held.now = world_->time();
    held.walk = pace_.walk;
    held.feedback = &feedback_.player();
    held.turn = pace_.turn;
    // Negative means alive. After a fall the weapon sinks over 0.3 seconds: 0.15 seconds in,
    // lowered is 0.5, and it stays at 1 from then on.
    const double since_death =
        pace_.died_at >= 0.0 ? world_->unscaled_time() - pace_.died_at : -1.0;
    held.lowered = since_death >= 0.0 ? static_cast<float>(std::min(since_death / 0.3, 1.0)) : 0.0f;
    // Laid out first: the last frame's layout may name objects a scene load has destroyed since.
    layout_.build(*world_, size.x, size.y);
    // No weapon is chosen while the layout has an element named Start. Otherwise a player, a
    // current weapon with a viewmodel name and an AssetLibrary as scene source are all needed;
    // lacking one, held keeps no model.
    if (!layout_.find("Start")) {
        if (const GameObject* player = world_->find(shooter::player_name)) {
            const auto* hands = player->get_component<shooter::PlayerWeapons>();
            const shooter::Weapon* weapon = hands ? hands->current() : nullptr;
            const auto* assets = dynamic_cast<const AssetLibrary*>(world_->scene_source());
            if (weapon && assets && !weapon->viewmodel.name.empty()) {
                std::string error;
                held.asset = assets->model(weapon->viewmodel.name, ModelParts::skeleton, error);
                // The name is set only together with a loaded asset, so the two never disagree.
                if (held.asset) held.model = weapon->viewmodel.name;
            }
        }
    }
    // Made before the particles are updated because they need this frame's muzzle.
    const Viewmodel viewmodel = make_viewmodel(held);
    particles_.update(*world_, viewmodel.muzzle);
    // At a render scale under 1 the 3D view is drawn smaller and stretched over the window;
    // what goes over it (HUD, canvas, text) stays at the window's own pixels.
    const float scale = render_scale();
    // Adding 0.5 rounds to the nearest pixel, as the conversion cuts off: 1001 at scale 0.5 gives
    // 501. The floor of 1 keeps a tiny window from asking for an empty target.
    const glm::ivec2 view_size =
        scale < 1.0f ? glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(1)) : size;
    const gl::RenderTarget* smaller =
        view_size != size ? &textures_->render_target(scaled_view, view_size.x, view_size.y)
                          : nullptr;
    if (smaller) glBindFramebuffer(GL_FRAMEBUFFER, smaller->framebuffer.id());
    scene_view_->draw(*world_, view_size, *textures_, *painter_, &feedback_, &viewmodel,
                      &particles_);
    if (smaller) {
        // Linear filtering smooths the stretch to window size. Binding framebuffer 0 afterwards
        // sends the HUD, and the read in picture(), to the window rather than the small target.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, smaller->framebuffer.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, view_size.x, view_size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The 2D layers need the full window, whatever size the 3D view was drawn at. From
    // begin_screen() to end() later calls cover earlier ones, so the order below is the stacking
    // order.
    glViewport(0, 0, size.x, size.y);
    painter_->begin_screen(size.x, size.y);
    const HudInput hud{*world_, layout_, feedback_, size, pace_.walk, pace_.died_at >= 0.0};
    hud_hints_ = draw_hud(hud, *painter_, *text_);
    // The scene's own screen pictures (an older mini-map) lie under the canvas, so a panel's
    // dimming covers them.
    draw_overlay(world_->service<Overlay>().run(), *painter_, *textures_);
    draw_hud_under_panels(hud, *painter_);
    // The button under the free pointer lights up, so a player sees what a click will press.
    const CanvasElement* over =
        pointer_ && !captured_ ? layout_.hit(pointer_->x, pointer_->y) : nullptr;
    draw_canvas(layout_, *painter_, *text_, *textures_, over ? over->button : nullptr);
    // Appended after the hints from draw_hud(), which keeps hud_hints_ in drawing order.
    for (std::string& words : draw_hud_over_canvas(hud, *painter_, *text_))
        hud_hints_.push_back(std::move(words));
    if (since_death >= 0.0) draw_death_veil(*painter_, size, since_death);
    const auto words = subtitles_.shown(world_->unscaled_time());
    // Captions stack upwards from 92% of the height, newest-listed line lowest, hence the reverse
    // loop. Each box reaches 4 pixels below bottom and the next bottom is 6 above the box, which
    // leaves a gap of 2. Text is a thirtieth of the height, 36 pixels at 1080, but never under 12.
    float bottom = static_cast<float>(size.y) * 0.92f;
    const int pixels = std::max(12, size.y / 30);
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        const glm::vec2 extent = text_->measure(*it, pixels);
        const ScreenRect box{(static_cast<float>(size.x) - extent.x) * 0.5f - 10.0f,
                             bottom - extent.y - 4.0f, extent.x + 20.0f, extent.y + 8.0f};
        painter_->rect(box, {0.0f, 0.0f, 0.0f, 0.65f});
        draw_text(*painter_, *text_, *it, pixels, box, theme::label);
        bottom = box.y - 6.0f;
    }
    if (const std::string* notice = notice_.shown(world_->unscaled_time())) {
        const glm::vec2 extent = text_->measure(*notice, pixels);
        // A long notice gets a box no wider than the window less 4 pixels on each side.
        const float width = std::min(extent.x + 20.0f, static_cast<float>(size.x) - 8.0f);
        const ScreenRect box{(static_cast<float>(size.x) - width) * 0.5f,
                             static_cast<float>(size.y) * 0.14f, width, extent.y + 8.0f};
        painter_->rect(box, {0.0f, 0.0f, 0.0f, 0.75f});
        draw_text(*painter_, *text_, *notice, pixels, box, theme::label);
    }
    draw_cards();
    painter_->end();
    console_->draw(*world_);
}

// The wrapper's callback holds this and writes to notice_, so the world's platform must not
// outlive the window; the destructor drops the world first.
void GameWindow::set_url_opener(std::unique_ptr<UrlOpener> opener) {
    world_->platform().urls = std::make_unique<NoticeUrlOpener>(
        std::move(opener),
        [this](std::string words) { notice_.show(std::move(words), world_->unscaled_time()); });
}

std::optional<GameWindow::CardPlace> GameWindow::shown_card() const {
    // A desktop build has no ad network: the placeholder shows only when asked for.
    if (!ads::setting_flag(*world_, "ads.cards", false)) return std::nullopt;
    const auto* ads = world_->find_service<ads::StandIn>();
    if (!ads || ads->cards().empty()) return std::nullopt;
    // A corner card, clear of the panels' buttons, with its close button on its corner.
    const float s = layout_.scale();
    const ScreenRect& screen = layout_.screen();
    CardPlace place;
    place.card = {screen.width - 440.0f * s, screen.height - 220.0f * s, 420.0f * s, 200.0f * s};
    place.close = {place.card.x + place.card.width - 52.0f * s, place.card.y + 8.0f * s, 44.0f * s,
                   44.0f * s};
    return place;
}

void GameWindow::draw_cards() {
    const auto place = shown_card();
    if (!place) return;
    const auto& card = place->card;
    const float s = layout_.scale();
    painter_->rect(card, {0.93f, 0.93f, 0.9f, 1.0f});
    painter_->frame(card, {0.85f, 0.6f, 0.1f, 1.0f}, std::max(2.0f, 4.0f * s));
    const Color ink{0.12f, 0.12f, 0.14f, 1.0f};
    const ScreenRect top{card.x, card.y + card.height * 0.12f, card.width, card.height * 0.3f};
    draw_text(*painter_, *text_, "Advertisement", static_cast<int>(std::lround(30.0f * s)), top,
              ink);
    const ScreenRect middle{card.x + 20.0f * s, card.y + card.height * 0.5f, card.width - 40.0f * s,
                            card.height * 0.3f};
    // front() is valid because shown_card() returns nothing for an empty list. Only the first
    // waiting card is shown.
    draw_text(*painter_, *text_, world_->service<ads::StandIn>().cards().front().label,
              static_cast<int>(std::lround(22.0f * s)), middle, ink);
    painter_->rect(place->close, {0.25f, 0.25f, 0.28f, 1.0f});
    draw_text(*painter_, *text_, "X", static_cast<int>(std::lround(26.0f * s)), place->close,
              {1.0f, 1.0f, 1.0f, 1.0f});
}

// Draws into the back buffer and reads it before any swap, because a swap leaves that buffer's
// contents undefined.
Picture GameWindow::picture() {
    draw();
    Picture p;
    const glm::ivec2 size = window_.size();
    p.width = size.x;
    p.height = size.y;
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(size.x) * size.y * 4);
    // Rows are packed without padding, matching the width * 4 bytes a row assumed below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    p.rgba.resize(flipped.size());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // OpenGL hands over the bottom row first, while Picture starts at the top: at height 3, row 0
    // is copied from row 2.
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(flipped.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row), row,
                    p.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    // Alpha as drawn is blending bookkeeping; the picture on screen is opaque.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

// The last argument to the writer is the row length in bytes. On success error is left untouched.
bool GameWindow::save_png(const std::filesystem::path& file, std::string* error) {
    const Picture p = picture();
    if (!stbi_write_png(file.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace lf
