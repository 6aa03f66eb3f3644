/*
 * Turns input fed between frames into state that game code can poll. Feeding calls change the
 * state at once, except taps, which wait in a queue. Two hooks on the world drive the rest: one
 * delivers queued taps before update, the other clears the one-frame state at frame end. Feeding
 * calls also pass through the recorder, which stores nothing until recording starts.
 */
#include "engine/input/input.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/physics/physics.h"

namespace lf {

Input::Input(World& world) : world_(world) {
    // The service lives as long as its world, so the hooks may keep `this`.
    world_.add_before_update([this] { deliver_taps(); });
    world_.add_frame_end([this] { end_frame(); });
}

void Input::press(Key key) {
    // A key already held does not go down again (keyboard auto-repeat).
    if (held_[index(key)]) return;
    keep(FedInput::of_key(FedInput::Kind::press, key));
    held_[index(key)] = true;
    went_down_[index(key)] = true;
}

// A key pressed and released between two frames ends with held_ false but both went_down_ and
// went_up_ true, so a quick press still shows in key_down().
void Input::release(Key key) {
    if (!held_[index(key)]) return;
    keep(FedInput::of_key(FedInput::Kind::release, key));
    held_[index(key)] = false;
    went_up_[index(key)] = true;
}

void Input::set_screen_size(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is not positive");
    }
    // Returning before keep() means a front end may report its size repeatedly without filling the
    // recording.
    if (width == width_ && height == height_) return;
    keep(FedInput::at(FedInput::Kind::screen,
                      {static_cast<float>(width), static_cast<float>(height)}));
    width_ = width;
    height_ = height;
}

void Input::move_pointer(const glm::vec2& position) {
    if (position == pointer_) return;
    keep(FedInput::at(FedInput::Kind::pointer, position));
    pointer_ = position;
}

void Input::hold_fire(bool held) {
    if (held == fire_held_) return;
    keep(FedInput::of_fire(held));
    fire_held_ = held;
}

void Input::tap_at(float x, float y) {
    keep(FedInput::at(FedInput::Kind::tap, {x, y}));
    pending_taps_.emplace_back(x, y);
}

void Input::add_look(const glm::vec2& delta) {
    // Summed apart from look_, which end_frame() clears, so a recording can span several frames
    // between calls to take_fed().
    if (recording_) fed_look_ += delta;
    look_ += delta;
}

void Input::note_widget(FedInput fed) {
    keep(std::move(fed));
}

std::vector<FedInput> Input::take_fed() {
    // Movements that cancel out exactly, such as +3 then -3, leave no entry.
    if (fed_look_ != glm::vec2(0.0f)) {
        fed_.push_back(FedInput::at(FedInput::Kind::look, fed_look_));
        fed_look_ = glm::vec2(0.0f);
    }
    return std::exchange(fed_, {});
}

Key Input::named(std::string_view name) {
    if (auto key = key_from_name(name)) return *key;
    throw std::invalid_argument("no key named \"" + std::string(name) + "\"");
}

void Input::deliver_taps() {
    // Taken out first: a click handler may tap again, for the next frame.
    std::vector<glm::vec2> due;
    due.swap(pending_taps_);
    for (const glm::vec2& tap : due) {
        pointer_ = tap;
        taps_.push_back(tap);
        Camera* camera = Camera::main(world_);
        // Without a main camera the tap still moves the pointer and shows in taps(), but clicks
        // nothing, and last_tap_ray_ keeps its earlier value.
        if (!camera) continue;
        last_tap_ray_ = camera->screen_point_to_ray(tap.x, tap.y, static_cast<float>(width_),
                                                    static_cast<float>(height_));
        // The ray starts on the near plane; what lies beyond the far plane is not seen.
        world_.service<Physics>().dispatch_click(last_tap_ray_->origin, last_tap_ray_->direction,
                                                 camera->far_clip_plane - camera->near_clip_plane);
    }
}

// Held keys, the fire button and the pointer carry over. So does pending_taps_, which lets a tap
// fed during update() reach the next frame.
void Input::end_frame() {
    went_down_.fill(false);
    went_up_.fill(false);
    taps_.clear();
    look_ = glm::vec2(0.0f);
}

}  // namespace lf
