// UI_BombMarker: where the planted bomb is for the HUD, as a player reads it off the screen:
// whether the marker shows (planted, live and not defused), the bomb's place in the world, where
// that falls on the screen (x, y in pixels from the top left; z its depth, negative behind the
// view), whether it is in front of the view and inside the screen, its distance from the eye and
// the seconds left. Worked out every frame, headless too: the window draws it, the bot reads it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

class UI_BombMarker : public lf::Behaviour {
  public:
    void update() override;

    bool isShown() const { return shown; }
    const glm::vec3& worldPosition() const { return world_position; }
    const glm::vec3& screenPosition() const { return screen_position; }
    bool onScreen() const { return on_screen; }
    float distance() const { return distance_; }
    float secondsLeft() const { return seconds_left; }

    template <class V>
    static void fields(V& v) {
        v("shown", &UI_BombMarker::shown);
        v("world_position", &UI_BombMarker::world_position);
        v("screen_position", &UI_BombMarker::screen_position);
        v("on_screen", &UI_BombMarker::on_screen);
        v("distance", &UI_BombMarker::distance_);
        v("seconds_left", &UI_BombMarker::seconds_left);
    }

  private:
    bool shown = false;
    glm::vec3 world_position{0.0f};
    glm::vec3 screen_position{0.0f};
    bool on_screen = false;
    float distance_ = 0.0f;
    float seconds_left = 0.0f;
};
