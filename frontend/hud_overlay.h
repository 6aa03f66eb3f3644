// HudOverlay: what the mission screen draws over the 3D view besides the canvas: the crosshair
// (opening while moving and firing), the hit marker (larger and red on a kill), an arrow at the
// screen's edge towards whoever hit the player in the last second, a red veil below a quarter
// health, the planted bomb's marker with its distance, and the
// mini-map turned with the player (its arrow, the soldiers in sight and the planted bomb), the
// key to press where a newcomer would not know it (R on an empty clip, E at the defuse prompt),
// and the fall when the player is killed. Drawn from the world as it is and the combat
// feedback; it keeps nothing between frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/overlay.h"
#include "frontend/canvas_layout.h"
#include "frontend/combat_feedback.h"
#include "frontend/painter.h"
#include "frontend/text_cache.h"

namespace lf {

class World;
namespace shooter {
class Weapon;
}

struct HudInput {
    World& world;
    const CanvasLayout& layout;
    const CombatFeedback& feedback;
    glm::ivec2 size{1280, 720};
    float moving = 0.0f;  // 0 standing to 1 walking
    bool fallen = false;  // the player's health ran out: no aim, no hints, the map stays
};

// What the HUD says under the crosshair about the weapon in hand; no words when nothing needs
// saying. Urgent when the trigger only clicks: the clip is empty.
struct AmmoHint {
    std::string words;
    bool urgent = false;
};
AmmoHint ammo_hint(const shooter::Weapon* weapon, std::size_t weapons_in_hand);

// The words beside the defuse prompt while it waits to be pressed, and below them why to clear
// the soldiers first: while the prompt shows, every hit costs far more of the gauge.
inline constexpr const char* defuse_hint = "E  defuse";
inline constexpr const char* defuse_warning = "Hits hurt more at the bomb";

// Where an arrow towards the edge of a width x height screen points for something at `bearing`
// degrees from straight ahead (clockwise, seen from above): its tip, on the edge of the rectangle
// from `low` to `high` (which holds the screen's centre), and its direction on the screen (x
// right, y down).
struct EdgeArrow {
    glm::vec2 tip{0.0f};
    glm::vec2 direction{0.0f, -1.0f};
};
EdgeArrow edge_arrow(float bearing, glm::ivec2 size, glm::vec2 low, glm::vec2 high);

// Degrees from the way the eye looks (clockwise from above) to `point`; 0 straight ahead.
float bearing_to(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& point);

// The run is on and no panel is up: the HUD's pause button shows and no panel's button does.
bool hud_in_play(const CanvasLayout& layout);

// Under the canvas, while in play (a panel covers them): a shade behind the top and bottom
// rows, the veil, the damage arrows, the bomb
// marker, the crosshair, the hit marker and the ammo hint. Returns the hints' words drawn.
std::vector<std::string> draw_hud(const HudInput& in, Painter& painter, TextCache& text);
// Over the canvas and the overlay pass, while the HUD shows: the mini-map, drawn over the map
// camera's picture, and the defuse prompt's key. Returns the hints' words drawn.
std::vector<std::string> draw_hud_over_canvas(const HudInput& in, Painter& painter,
                                              TextCache& text);

// The player's fall, `seconds` after the health ran out: the screen goes dark red at once and
// clears again as the failure panel comes up; nothing after `death_veil_seconds`.
inline constexpr double death_veil_seconds = 1.2;
float death_veil_alpha(double seconds);
void draw_death_veil(Painter& painter, glm::ivec2 size, double seconds);
// Over the overlay pass and under the canvas, while a panel is up: the same mini-map, so the
// panel's dimming covers it.
void draw_hud_under_panels(const HudInput& in, Painter& painter);

}  // namespace lf
