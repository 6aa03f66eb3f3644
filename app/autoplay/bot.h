// Bot: a player made of code for headless missions. Each frame it looks at what a player sees
// (the HUD's gauges and texts, the panels, the soldiers and the bomb in its line of sight) and
// answers only as a player can: keys, look movement and the fire button on the input service,
// and taps on the HUD's buttons. It calls no game operation; of the game it reads only the HUD's
// bomb marker (where the planted bomb is, as the screen shows it).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/autoplay/scene_lookup.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

class UI_BombMarker;

namespace lf {

class Bot {
  public:
    // `seed` drives its own small choices (which way to step round an obstacle).
    Bot(World& world, std::uint64_t seed);

    // Sets the inputs for the coming frame of `frame_seconds`.
    void act(double frame_seconds);

    // Which button to press on an end panel ("CompletePanel", "FailedPanel", "ResultsScreen");
    // without a choice, or when the chosen one is not shown, the bot goes home.
    using PanelChoice = std::function<std::string(std::string_view panel)>;
    void leave_by(PanelChoice choice) { leave_by_ = std::move(choice); }

    // Set once a result panel has shown and its button was pressed.
    bool finished() const { return finished_; }
    // What the bot has done, for the transcript: "pressed Start", "used a medikit", ...
    std::vector<std::string> take_actions();

  private:
    struct Target {
        glm::vec3 aim{0.0f};
        float distance = 0.0f;
        // The soldier, to tell one from the next: by handle, since a soldier who takes a fallen
        // one's place may be given the very memory the fallen one had.
        Handle who;
    };

    bool press(std::string_view name, std::string_view panel = {});
    bool shown(std::string_view name) { return scene_.shown(name); }
    void look_toward(const glm::vec3& point, float max_degrees);
    float aim_error_degrees(const glm::vec3& point);
    const Target* nearest_visible_target();
    // The target as a player deals with it: only after a moment's reaction, and with the aim
    // wandering round it. Null until then.
    const Target* noticed(const Target* target);
    // Along the navigation path to `point`; facing `face` when given (a soldier fought on the
    // way), the way ahead otherwise.
    void walk_toward(const glm::vec3& point, const glm::vec3* face = nullptr);
    // Draws the held weapon that hits hardest and still has rounds, by its number key.
    void draw_best_weapon();
    void release_movement();

    World& world_;
    SceneLookup scene_;
    PanelChoice leave_by_;
    Ref<UI_BombMarker> bomb_marker_;
    std::uint64_t next_marker_look_ = 0;
    int weapon_key_down_ = -1;  // the number key pressed last frame, released this one
    Random random_;
    float frame_seconds_ = 1.0f / 60.0f;
    std::vector<std::string> actions_;
    std::vector<Target> targets_;
    std::vector<shooter::DamageHandler*> target_handlers_;  // beside targets_, this frame's
    Target aimed_;
    double seen_since_ = -1.0;
    Handle fighting_;
    double fighting_since_ = 0.0;
    float reaction_ = 0.0f;
    double next_settle_ = 0.0;
    glm::vec2 wander_{0.0f};
    std::vector<glm::vec3> path_;
    double next_plan_ = 0.0;
    double next_medikit_ = 0.0;
    double panel_seen_at_ = -1.0;  // unscaled time
    double stuck_since_ = -1.0;
    glm::vec3 last_position_{0.0f};
    double sidestep_until_ = 0.0;
    bool sidestep_left_ = false;
    bool started_ = false;
    bool prompt_pressed_ = false;
    bool engaged_ = false;
    bool finished_ = false;
};

}  // namespace lf
