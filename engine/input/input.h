// Input: the world's keyboard, pointer, look and screen state. The front end (or a test) feeds
// it between frames; game code reads it. A press, release, tap or look movement fed before a
// frame is seen by that frame's update() and is gone in the next frame; held keys stay held.
// A tap is delivered just before update(): it sets the pointer and, through the main camera,
// clicks the nearest collider under it (on_click() of the behaviours on that collider's object).
// While recording, everything fed is also kept in order (take_fed()), so a replay can feed the
// same again; a player's clicks on widgets come through click_widget() (engine/input/widgets.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/input/key.h"
#include "engine/render/camera.h"

namespace lf {

// One thing fed to the input service between two frames.
struct FedInput {
    enum class Kind { press, release, fire, pointer, tap, look, screen, click, slide };
    Kind kind = Kind::press;
    Key key = Key::a;    // press, release
    bool on = false;     // fire
    glm::vec2 xy{0.0f};  // pointer, tap, look, screen (width, height), click (where)
    std::string path;    // click, slide: the widget's path from the top
    float value = 0.0f;  // slide

    bool operator==(const FedInput&) const = default;

    static FedInput of_key(Kind kind, Key key) {
        FedInput fed;
        fed.kind = kind;
        fed.key = key;
        return fed;
    }
    static FedInput of_fire(bool on) {
        FedInput fed;
        fed.kind = Kind::fire;
        fed.on = on;
        return fed;
    }
    static FedInput at(Kind kind, glm::vec2 xy) {
        FedInput fed;
        fed.kind = kind;
        fed.xy = xy;
        return fed;
    }
    static FedInput of_widget(Kind kind, std::string path, glm::vec2 xy, float value = 0.0f) {
        FedInput fed = at(kind, xy);
        fed.path = std::move(path);
        fed.value = value;
        return fed;
    }
};

class Input final : public WorldService {
  public:
    explicit Input(World& world);

    // Fed by the front end and tests.
    void press(Key key);
    void release(Key key);
    // The Android back key: escape.
    void press_back() { press(Key::escape); }
    void release_back() { release(Key::escape); }
    void move_pointer(const glm::vec2& position);
    // The fire button (the left mouse button, a fire control held on a touch screen).
    void hold_fire(bool held);
    // Delivered at the next frame, even when fed during a frame's update().
    void tap_at(float x, float y);
    // Look movement (a drag or a mouse move), summed over the frame.
    void add_look(const glm::vec2& delta);
    // Zero or negative sizes are refused: every ray through the screen divides by them.
    void set_screen_size(int width, int height);
    // Kept for a recording only: a click on a widget and a slider moved, by the widget's path.
    void note_widget(FedInput fed);

    // Recording: from start_recording() on, take_fed() hands over what was fed since it was
    // last called, look movement summed into one entry at the end.
    void start_recording() { recording_ = true; }
    bool recording() const { return recording_; }
    std::vector<FedInput> take_fed();

    // Read by game code. Names are those of key_from_name; an unknown name throws
    // std::invalid_argument, as a misspelt key would otherwise never fire.
    bool key(Key key) const { return held_[index(key)]; }
    bool key_down(Key key) const { return went_down_[index(key)]; }
    bool key_up(Key key) const { return went_up_[index(key)]; }
    bool key(std::string_view name) const { return key(named(name)); }
    bool key_down(std::string_view name) const { return key_down(named(name)); }
    bool key_up(std::string_view name) const { return key_up(named(name)); }
    bool back_pressed() const { return key_down(Key::escape); }
    bool fire_held() const { return fire_held_; }

    // The last pointer position, pixels from the top left.
    glm::vec2 pointer_position() const { return pointer_; }
    // Taps delivered this frame, in the order they came.
    const std::vector<glm::vec2>& taps() const { return taps_; }
    bool tapped() const { return !taps_.empty(); }
    glm::vec2 look_delta() const { return look_; }
    int screen_width() const { return width_; }
    int screen_height() const { return height_; }
    // The main camera's ray through the last delivered tap; none until a tap met a camera.
    const std::optional<Camera::Ray>& last_tap_ray() const { return last_tap_ray_; }

  private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static Key named(std::string_view name);
    void deliver_taps();
    void end_frame();
    void keep(FedInput fed) {
        if (recording_) fed_.push_back(std::move(fed));
    }

    World& world_;
    std::array<bool, key_count> held_{};
    std::array<bool, key_count> went_down_{};
    std::array<bool, key_count> went_up_{};
    glm::vec2 pointer_{0.0f};
    bool fire_held_ = false;
    std::vector<glm::vec2> pending_taps_;
    std::vector<glm::vec2> taps_;
    glm::vec2 look_{0.0f};
    int width_ = 1280;
    int height_ = 720;
    std::optional<Camera::Ray> last_tap_ray_;
    bool recording_ = false;
    std::vector<FedInput> fed_;
    glm::vec2 fed_look_{0.0f};
};

}  // namespace lf
