/*
 * Draws the mission HUD as coloured triangles, rectangles and text, working out positions afresh
 * from the world, the canvas layout and the combat feedback on each call. Three entry points share
 * the work: draw_hud for the aim, warnings and ammo hint, draw_hud_over_canvas for the mini-map
 * and defuse prompt, and draw_hud_under_panels for the same mini-map while a panel is up.
 * hud_in_play and panel_up decide which of them draw, and without a main camera they draw nothing.
 * Directions in the world become screen directions through bearing_to and edge_arrow, with y
 * growing downwards on the screen.
 */
#include "frontend/hud_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/fog.h"
#include "engine/ui/ui.h"
#include "frontend/canvas_view.h"
#include "game/actors/DrawMiniMap.h"
#include "game/mission/UI_BombMarker.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/weapons.h"

namespace lf {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 0.92f};
constexpr glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kill_red{0.95f, 0.2f, 0.15f, 1.0f};
constexpr glm::vec4 bomb_amber{1.0f, 0.72f, 0.1f, 1.0f};
constexpr double hit_marker_seconds = 0.25;
constexpr double kill_marker_seconds = 0.45;
// Compared with the fill amount of the health image, so it is a fraction of the full bar and not a
// number of health points.
constexpr float low_health = 0.25f;
constexpr float map_range = 45.0f;  // world units from the player to the mini-map's edge
constexpr Color hint_amber{1.0f, 0.8f, 0.25f, 1.0f};
constexpr Color hint_quiet{1.0f, 1.0f, 1.0f, 0.8f};

glm::vec3 flat(glm::vec2 p) {
    return {p.x, p.y, 0.0f};
}

void line(Painter& painter, glm::vec2 a, glm::vec2 b, float width, const glm::vec4& c) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // A segment this short has no usable direction, and dividing by its length would blow up the
    // normal below.
    if (length < 1e-3f) return;
    // n is half the width, at right angles to the segment, so the two triangles form a rectangle
    // centred on a-b. Its ends are cut off flat at a and b.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / length * (width * 0.5f);
    painter.triangle(flat(a - n), flat(a + n), flat(b + n), c, c, c);
    painter.triangle(flat(a - n), flat(b + n), flat(b - n), c, c, c);
}

void outlined(Painter& painter, glm::vec2 a, glm::vec2 b, float width, const glm::vec4& c) {
    // Two pixels wider than the stroke drawn over it, which leaves a one-pixel dark rim along both
    // sides but none at the ends.
    line(painter, a, b, width + 2.0f, shadow);
    line(painter, a, b, width, c);
}

void tri(Painter& painter, glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour) {
    painter.triangle(flat(a), flat(b), flat(c), colour, colour, colour);
}

glm::vec2 rotated(glm::vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Yaw of a direction in degrees, clockwise from +z seen from above.
float yaw_of(const glm::vec3& d) {
    // Height is ignored: +z gives 0, +x gives 90 and -x gives -90 degrees.
    return glm::degrees(std::atan2(d.x, d.z));
}

void crosshair(const HudInput& in, Painter& painter, float scale, glm::vec2 c) {
    const double now = in.feedback.now();
    const float since_shot = static_cast<float>(now - in.feedback.player().last_shot);
    // The kick is 1 at the moment of the shot and decays exponentially, to about 0.05 after half a
    // second. A shot time later than now counts as no shot, since the exponential would otherwise
    // exceed 1.
    const float bloom = since_shot >= 0.0f ? std::exp(-since_shot * 6.0f) : 0.0f;
    // Before scaling, the gap is 5 standing still, 14 at a full walk and 26 at a full walk in the
    // instant of a shot.
    const float gap = (5.0f + 9.0f * std::clamp(in.moving, 0.0f, 1.0f) + 12.0f * bloom) * scale;
    const float arm = 9.0f * scale;
    const float width = std::max(2.0f, 2.0f * scale);
    for (const glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
        outlined(painter, c + d * gap, c + d * (gap + arm), width, white);
    painter.rect({c.x - 1.0f, c.y - 1.0f, 2.0f, 2.0f}, {1, 1, 1, 0.9f});

    // Hit marker: four strokes on the diagonals; a kill makes them longer and red.
    const PlayerFeedback& fb = in.feedback.player();
    const auto since_kill = now - fb.last_kill;
    const auto since_hit = now - fb.last_hit;
    // The kill window outlasts the hit window, and a kill wins when both are open. At 0.3 seconds
    // after a killing shot the hit test is already false, but the red marker still shows.
    const bool kill = since_kill >= 0.0 && since_kill < kill_marker_seconds;
    const bool hit = since_hit >= 0.0 && since_hit < hit_marker_seconds;
    if (!kill && !hit) return;
    const float inner = (kill ? 10.0f : 8.0f) * scale;
    const float outer = (kill ? 24.0f : 15.0f) * scale;
    const glm::vec4 colour = kill ? kill_red : white;
    for (const glm::vec2 d :
         {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
        // The diagonals have length 1.41, so they are normalised to make inner and outer real
        // distances from the centre.
        const glm::vec2 u = glm::normalize(d);
        outlined(painter, c + u * inner, c + u * outer, std::max(2.0f, 3.0f * scale), colour);
    }
}

void damage_arrows(const HudInput& in, Painter& painter, float scale, const Transform& eye) {
    for (const PlayerFeedback::Hurt& hurt : in.feedback.player().hurts) {
        const float age = static_cast<float>(in.feedback.now() - hurt.time);
        // Fades in a straight line from full strength at the hit to nothing at hurt_seconds. The
        // clamp keeps an entry older than that invisible.
        const float alpha =
            std::clamp(1.0f - age / static_cast<float>(CombatFeedback::hurt_seconds), 0.0f, 1.0f);
        // Taken from the present view and not from the view at the time of the hit, so the arrow
        // swings round as the player turns.
        const float bearing = bearing_to(eye.position(), eye.forward(), hurt.from);
        // Towards the edges but clear of the HUD: the top row and the mini-map above, the
        // health, ammo and medikit below.
        const glm::vec2 size{static_cast<float>(in.size.x), static_cast<float>(in.size.y)};
        const EdgeArrow a = edge_arrow(bearing, in.size, glm::vec2(28.0f, 200.0f) * scale,
                                       size - glm::vec2(28.0f, 140.0f) * scale);
        const glm::vec2 side{-a.direction.y, a.direction.x};
        const float length = 34.0f * scale;
        const float half = 20.0f * scale;
        // The triangle's base lies inwards from the tip, so the arrow points outwards. A dark
        // triangle two pixels larger goes down first as its outline.
        const glm::vec2 base = a.tip - a.direction * length;
        tri(painter, a.tip + a.direction * 2.0f, base + side * (half + 2.0f),
            base - side * (half + 2.0f), {0, 0, 0, 0.5f * alpha});
        tri(painter, a.tip, base + side * half, base - side * half,
            {0.92f, 0.12f, 0.08f, 0.9f * alpha});
    }
}

// A shade behind the HUD's top and bottom rows, so their white words stay readable over a
// white cloud, snow or a bright wall.
void row_shades(const HudInput& in, Painter& painter, float scale) {
    const float w = static_cast<float>(in.size.x);
    const float h = static_cast<float>(in.size.y);
    const glm::vec4 dark{0.0f, 0.0f, 0.0f, 0.42f};
    const glm::vec4 clear{0.0f, 0.0f, 0.0f, 0.0f};
    // Fills a full-width strip with colour a along `from` and b along `to`, and interpolation
    // between the vertices makes the fade. The top strip goes from dark to clear and the bottom
    // one from clear to dark, so the dark side is at the screen's edge in both.
    const auto shade = [&](float from, float to, const glm::vec4& a, const glm::vec4& b) {
        painter.triangle(flat({0, from}), flat({w, from}), flat({w, to}), a, a, b);
        painter.triangle(flat({0, from}), flat({w, to}), flat({0, to}), a, b, b);
    };
    shade(0.0f, 96.0f * scale, dark, clear);
    shade(h - 112.0f * scale, h, clear, dark);
}

// Red at the screen's edges, fading inwards, pulsing.
void low_health_veil(const HudInput& in, Painter& painter) {
    const float w = static_cast<float>(in.size.x);
    const float h = static_cast<float>(in.size.y);
    // Swings between 0 and 1 about every 1.6 seconds, which moves the edge's alpha between 0.45
    // and 0.65.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(in.world.unscaled_time()) * 4.0f);
    const glm::vec4 edge{0.75f, 0.02f, 0.02f, 0.45f + 0.2f * pulse};
    const glm::vec4 clear{0.75f, 0.02f, 0.02f, 0.08f};
    // At 28 percent of the shorter side, about 202 pixels on a 1280 x 720 screen, opposite bands
    // cannot meet.
    const float d = std::min(w, h) * 0.28f;
    auto band = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 e) {
        // a-b on the edge, e-c inside.
        painter.triangle(flat(a), flat(b), flat(c), edge, edge, clear);
        painter.triangle(flat(a), flat(c), flat(e), edge, clear, clear);
    };
    // The four bands are trapezoids that meet along the corner diagonals. The rectangle after them
    // fills the middle with the same faint red the bands fade to, so no seam shows.
    band({0, 0}, {w, 0}, {w - d, d}, {d, d});
    band({w, h}, {0, h}, {d, h - d}, {w - d, h - d});
    band({0, h}, {0, 0}, {d, d}, {d, h - d});
    band({w, 0}, {w, h}, {w - d, h - d}, {w - d, d});
    painter.rect({d, d, w - 2 * d, h - 2 * d}, {0.75f, 0.02f, 0.02f, 0.08f});
}

void bomb_marker(const HudInput& in, Painter& painter, TextCache& text, float scale) {
    const auto markers = in.world.find_all<UI_BombMarker>();
    // Just the first marker found is drawn, and mini_map picks the same one.
    const UI_BombMarker* marker = markers.empty() ? nullptr : markers.front();
    if (!marker || !marker->isShown()) return;
    // It blinks faster as the time runs out, as the beep does.
    const float left = std::max(marker->secondsLeft(), 0.0f);
    // One blink a second above 30 seconds left, two above 10, and four from 10 downwards. The
    // marker is bright for the first 70 percent of each blink.
    const float rate = left > 30.0f ? 1.0f : left > 10.0f ? 2.0f : 4.0f;
    const bool lit = std::fmod(static_cast<float>(in.world.unscaled_time()) * rate, 1.0f) < 0.7f;
    const glm::vec4 colour = lit ? bomb_amber : glm::vec4(0.6f, 0.4f, 0.05f, 0.9f);
    const glm::vec2 size{static_cast<float>(in.size.x), static_cast<float>(in.size.y)};
    // Off screen it waits at the edge it lies beyond, clear of the HUD's top and bottom rows.
    const glm::vec2 low{40.0f * scale, 100.0f * scale};
    const glm::vec2 high = size - glm::vec2(40.0f * scale, 130.0f * scale);
    const glm::vec3 at = marker->screenPosition();
    glm::vec2 p{at.x, at.y};
    glm::vec2 pointing{0.0f};
    if (at.z <= 0.0f) {
        // Behind the view: at the side it is nearer turning to.
        const Camera* eye = Camera::main(in.world);
        const float bearing = eye ? bearing_to(eye->transform().position(),
                                               eye->transform().forward(), marker->worldPosition())
                                  : 0.0f;
        // The projected x and y are not used for a point behind the view. The sign of the bearing
        // picks the side, at mid height, and a bearing of 0, which also stands in for a missing
        // camera, goes to the right.
        p = {bearing >= 0.0f ? high.x : low.x, size.y * 0.5f};
        pointing = {bearing >= 0.0f ? 1.0f : -1.0f, 0.0f};
    } else if (!marker->onScreen() || p != glm::clamp(p, low, high)) {
        const glm::vec2 centre = size * 0.5f;
        // The direction is taken before p is clamped, so the small arrow points at the real
        // position and not at the place where the diamond is held. A marker that is on screen but
        // under a HUD row is moved in the same way.
        if (glm::length(p - centre) > 1e-3f) pointing = glm::normalize(p - centre);
        p = glm::clamp(p, low, high);
    }
    const float r = 13.0f * scale;
    tri(painter, p + glm::vec2(0, -r - 2), p + glm::vec2(r + 2, 0), p + glm::vec2(0, r + 2),
        shadow);
    tri(painter, p + glm::vec2(0, -r - 2), p + glm::vec2(0, r + 2), p + glm::vec2(-r - 2, 0),
        shadow);
    tri(painter, p + glm::vec2(0, -r), p + glm::vec2(r, 0), p + glm::vec2(0, r), colour);
    tri(painter, p + glm::vec2(0, -r), p + glm::vec2(0, r), p + glm::vec2(-r, 0), colour);
    if (pointing != glm::vec2(0.0f)) {
        const glm::vec2 side{-pointing.y, pointing.x};
        const glm::vec2 tip = p + pointing * (r + 14.0f * scale);
        tri(painter, tip, p + pointing * (r + 3.0f) + side * (7.0f * scale),
            p + pointing * (r + 3.0f) - side * (7.0f * scale), colour);
    }
    const std::string words =
        "BOMB " + std::to_string(static_cast<int>(std::lround(marker->distance()))) + " m";
    const int pixels = std::max(12, static_cast<int>(std::lround(18.0f * scale)));
    const glm::vec2 extent = text.measure(words, pixels);
    float y = p.y + r + 4.0f;
    // The label hangs below the diamond, and flips above it when it would run past the bottom of
    // the screen.
    if (y + extent.y > size.y) y = p.y - r - 4.0f - extent.y;
    // The words stay whole on the screen, the diamond at an edge or not.
    const float width = extent.x + 12.0f;
    // The inner max keeps the upper bound from falling below 4 when the label is wider than the
    // screen. std::clamp needs its bounds in order.
    const float x = std::clamp(p.x - width * 0.5f, 4.0f, std::max(4.0f, size.x - width - 4.0f));
    const ScreenRect box{x, y, width, extent.y + 2.0f};
    painter.rect(box, {0, 0, 0, 0.55f});
    draw_text(painter, text, words, pixels, box, {1.0f, 0.85f, 0.4f, 1.0f});
}

// Words on a dark box, centred on `at` across and starting at it downwards.
void hint_box(Painter& painter, TextCache& text, const std::string& words, int pixels, glm::vec2 at,
              const Color& colour, bool centred) {
    const glm::vec2 extent = text.measure(words, pixels);
    const float width = extent.x + 16.0f;
    const ScreenRect box{centred ? at.x - width * 0.5f : at.x, at.y, width, extent.y + 6.0f};
    painter.rect(box, {0, 0, 0, 0.55f});
    draw_text(painter, text, words, pixels, box, colour);
}

// Null when there is no player object or it carries no weapons component, so callers must check.
const shooter::PlayerWeapons* player_weapons(World& world) {
    const GameObject* player = world.find(shooter::player_name);
    return player ? player->get_component<shooter::PlayerWeapons>() : nullptr;
}

// Picks the boxes that belong on the map as walls. A Rigidbody on the box's object or on any
// parent rules it out, because such a box can move with that body.
bool static_solid(const BoxCollider& box) {
    if (!box.is_active_and_enabled() || box.is_trigger) return false;
    for (const GameObject* o = &box.game_object(); o; o = o->parent()) {
        if (o->get_component<Rigidbody>()) return false;
    }
    return true;
}

// The soldiers the player can see now: alive, within the fog's seeing distance and not behind
// anything solid.
std::vector<glm::vec3> soldiers_in_sight(World& world, const glm::vec3& eye) {
    std::vector<glm::vec3> seen;
    // Soldiers farther away than the fog lets the player see stay off the map, even with a clear
    // line to them.
    const float reach = Fog::seeing_distance(Fog::current(world));
    Physics& physics = world.service<Physics>();
    for (shooter::DamageHandler* h : world.find_all<shooter::DamageHandler>()) {
        GameObject& body = h->game_object();
        if (!h->is_active_and_enabled() || h->health <= 0.0f) continue;
        // Damage handlers without an assigned enemy_soldier are passed over, as are those under
        // the player's own root object.
        if (!h->enemy_soldier.assigned() || body.root().name() == shooter::player_name) continue;
        const glm::vec3 at = body.transform().position();
        if (glm::distance(at, eye) > reach) continue;
        const auto hit =
            physics.linecast(eye, at, LayerMask::default_raycast(), QueryTriggers::ignore);
        // The line may end on the soldier's own collider, which can sit on another object of the
        // same hierarchy, so roots are compared. A hit on a different root hides the soldier, and
        // no hit at all leaves him visible.
        if (hit && &hit->collider->game_object().root() != &body.root()) continue;
        seen.push_back(at);
    }
    return seen;
}

void mini_map(const HudInput& in, Painter& painter, const Transform& eye) {
    const auto maps = in.world.find_all<DrawMiniMap>();
    if (maps.empty() || !maps.front()->is_active_and_enabled()) return;
    const ScreenRect r = DrawMiniMap::place;
    const glm::vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Pixels per world unit: something map_range units straight ahead lands half the map's width
    // above the centre.
    const float k = r.width * 0.5f / map_range;
    const glm::vec3 me = eye.position();
    const float turn = glm::radians(yaw_of(eye.forward()));
    // World x/z around the player to the map, the way the player faces pointing up.
    auto to_map = [&](const glm::vec3& p) {
        // Turning by the yaw brings the facing direction to +y, and the minus sign below puts it
        // up the screen. Facing +x, the yaw is 90 degrees, and a point 10 units along +x turns
        // from (10, 0) to (0, 10), which is straight up.
        const glm::vec2 d = rotated({p.x - me.x, p.z - me.z}, turn);
        return centre + glm::vec2(d.x, -d.y) * k;
    };
    // The painter is ended here and again before the scissor is switched off, so neither change of
    // GL state falls in the middle of its drawing.
    painter.end();
    // The map's square clips what it draws; GL counts rows from the bottom.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.x),
              static_cast<GLint>(static_cast<float>(in.size.y) - r.y - r.height),
              static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
    painter.rect(r, {0.1f, 0.12f, 0.14f, 0.85f});
    for (const BoxCollider* box : in.world.find_all<BoxCollider>()) {
        if (!static_solid(*box)) continue;
        const Transform& t = box->game_object().transform();
        const glm::vec3 half = box->size * 0.5f;
        // Floors and ground plates are not walls.
        const glm::vec3 top = t.transform_point(box->center + glm::vec3(0, half.y, 0));
        // Boxes whose top is over 1.2 units below the eye are skipped as ground. So are those with
        // a footprint above 8100 square units, taken from the box's own size: 100 x 100 is
        // dropped, 80 x 100 stays.
        if (top.y < me.y - 1.2f || half.x * half.z * 4.0f > map_range * map_range * 4.0f) continue;
        glm::vec2 corner[4];
        // The corners run round the box in order, so the two triangles sharing the 0-2 diagonal
        // fill it. Each corner is transformed by itself, which keeps a turned box at its true
        // angle.
        const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
            corner[i] = to_map(t.transform_point(
                box->center + glm::vec3(signs[i].x * half.x, 0, signs[i].y * half.z)));
        const glm::vec4 wall{0.55f, 0.57f, 0.6f, 0.95f};
        tri(painter, corner[0], corner[1], corner[2], wall);
        tri(painter, corner[0], corner[2], corner[3], wall);
    }
    for (const glm::vec3& soldier : soldiers_in_sight(in.world, me)) {
        const glm::vec2 p = to_map(soldier);
        painter.rect({p.x - 3.0f, p.y - 3.0f, 6.0f, 6.0f}, {0.95f, 0.2f, 0.15f, 1.0f});
    }
    const auto markers = in.world.find_all<UI_BombMarker>();
    if (!markers.empty() && markers.front()->isShown()) {
        glm::vec2 p = to_map(markers.front()->worldPosition());
        // Beyond the map's reach the bomb waits at its rim, in its direction.
        const glm::vec2 d = p - centre;
        // Leaves six pixels, the diamond's half width, so the whole diamond fits inside the clip.
        // Both offsets are scaled by one factor to keep the direction: with a limit of 94, an
        // offset of (188, 47) becomes (94, 23.5).
        const float most = r.width * 0.5f - 6.0f;
        if (std::max(std::abs(d.x), std::abs(d.y)) > most)
            p = centre + d * (most / std::max(std::abs(d.x), std::abs(d.y)));
        tri(painter, p + glm::vec2(0, -6), p + glm::vec2(6, 0), p + glm::vec2(0, 6), bomb_amber);
        tri(painter, p + glm::vec2(0, -6), p + glm::vec2(0, 6), p + glm::vec2(-6, 0), bomb_amber);
    }
    // The player, at the middle, pointing the way the view faces.
    tri(painter, centre + glm::vec2(0, -8), centre + glm::vec2(5.5f, 6),
        centre + glm::vec2(-5.5f, 6), {0.35f, 0.85f, 1.0f, 1.0f});
    painter.end();
    glDisable(GL_SCISSOR_TEST);
    // Drawn after the scissor is off, so the clip cannot cut into the border line.
    painter.frame(r, {0.8f, 0.85f, 0.9f, 0.8f}, 1.5f);
}

}  // namespace

// The cases run from most to least pressing, and the default AmmoHint with empty words means
// nothing to say. No weapon and a reload in progress both stay silent. The quarter test multiplies
// instead of dividing, so no rounding creeps in: with a clip of 30, 7 rounds give 28 and bring the
// reminder, while 8 give 32 and do not.
AmmoHint ammo_hint(const shooter::Weapon* weapon, std::size_t weapons_in_hand) {
    if (!weapon || weapon->reloading()) return {};
    if (weapon->ammo_in_clip <= 0) {
        if (weapon->reserve_ammo > 0) return {"R  reload", true};
        return {weapons_in_hand > 1 ? "Out of ammo:  1-8  another weapon" : "Out of ammo", true};
    }
    // A quarter of the clip or less left: a quiet reminder.
    if (weapon->clip_size > 1 && weapon->reserve_ammo > 0 &&
        weapon->ammo_in_clip * 4 <= weapon->clip_size)
        return {"R  reload", false};
    return {};
}

float death_veil_alpha(double seconds) {
    if (seconds < 0.0 || seconds >= death_veil_seconds) return 0.0f;
    // Dark at once, held while the failure panel comes up, then clearing off it.
    constexpr double rise = 0.15;
    constexpr double hold = 0.45;
    const double most = 0.75;
    // The three pieces join without a jump. Alpha is 0.375 at 0.075 seconds, 0.75 from 0.15 to
    // 0.45, back to 0.375 at 0.825, and 0 at 1.2.
    if (seconds < rise) return static_cast<float>(most * seconds / rise);
    if (seconds < hold) return static_cast<float>(most);
    return static_cast<float>(most * (death_veil_seconds - seconds) / (death_veil_seconds - hold));
}

void draw_death_veil(Painter& painter, glm::ivec2 size, double seconds) {
    const float alpha = death_veil_alpha(seconds);
    if (alpha <= 0.0f) return;
    painter.rect({0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)},
                 {0.3f, 0.0f, 0.0f, alpha});
}

float bearing_to(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& point) {
    const glm::vec3 to = point - eye;
    // A point straight above or below the eye has no bearing, so it counts as straight ahead.
    if (std::hypot(to.x, to.z) < 1e-4f) return 0.0f;
    // The difference of two yaws can leave the half-turn range, so it is wrapped to above -180 and
    // up to 180. A target at yaw -170 seen while facing 170 gives -340, which becomes 20: slightly
    // to the right.
    float b = yaw_of(to) - yaw_of(forward);
    while (b > 180.0f) b -= 360.0f;
    while (b <= -180.0f) b += 360.0f;
    return b;
}

EdgeArrow edge_arrow(float bearing, glm::ivec2 size, glm::vec2 low, glm::vec2 high) {
    const float a = glm::radians(bearing);
    // Ahead is up the screen, to the right is right.
    const glm::vec2 d{std::sin(a), -std::cos(a)};
    const glm::vec2 centre{static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f};
    // Out from the centre along d to the first edge of the inset rectangle.
    const float tx = d.x > 1e-5f    ? (high.x - centre.x) / d.x
                     : d.x < -1e-5f ? (low.x - centre.x) / d.x
                                    : 1e9f;
    const float ty = d.y > 1e-5f    ? (high.y - centre.y) / d.y
                     : d.y < -1e-5f ? (low.y - centre.y) / d.y
                                    : 1e9f;
    // The smaller distance is the edge reached first, and a near-zero component gets 1e9 so that
    // it never wins. On a 1280 x 720 screen with low (28, 200) and high (1252, 580), bearing 90
    // gives 612 and the tip (1252, 360), while bearing 0 gives 160 and the tip (640, 200).
    return {centre + d * std::max(std::min(tx, ty), 0.0f), d};
}

namespace {

// A mission's start, pause or end panel is up.
bool panel_up(const CanvasLayout& layout) {
    // One of these names in the layout is enough to count as a panel. A panel with none of them
    // would leave the HUD drawing as if in play.
    for (const char* panel : {"Start", "Resume", "Home", "Restart", "Next level"}) {
        if (layout.find(panel)) return true;
    }
    return false;
}

}  // namespace

bool hud_in_play(const CanvasLayout& layout) {
    return layout.find("Pause") && !panel_up(layout);
}

std::vector<std::string> draw_hud(const HudInput& in, Painter& painter, TextCache& text) {
    std::vector<std::string> said;
    if (!hud_in_play(in.layout) || in.fallen) return said;
    const Camera* eye = Camera::main(in.world);
    if (!eye) return said;
    const float scale = in.layout.scale();
    const glm::vec2 centre{static_cast<float>(in.size.x) * 0.5f,
                           static_cast<float>(in.size.y) * 0.5f};
    // Later drawing covers earlier, so the shades go first and the crosshair and hint come last,
    // on top of the veil, arrows and bomb marker.
    row_shades(in, painter, scale);
    if (const CanvasElement* health = in.layout.find("PlayerHealth"); health && health->image) {
        if (health->image->fill_amount() < low_health) low_health_veil(in, painter);
    }
    damage_arrows(in, painter, scale, eye->transform());
    bomb_marker(in, painter, text, scale);
    crosshair(in, painter, scale, centre);
    if (const shooter::PlayerWeapons* hands = player_weapons(in.world)) {
        // The current weapon may be null, which ammo_hint answers with no words.
        const AmmoHint hint = ammo_hint(hands->current(), hands->weapons().size());
        if (!hint.words.empty()) {
            // Below the crosshair's widest opening, where the eye already is.
            hint_box(painter, text, hint.words,
                     std::max(14, static_cast<int>(std::lround(20.0f * scale))),
                     centre + glm::vec2(0.0f, 52.0f * scale), hint.urgent ? hint_amber : hint_quiet,
                     true);
            said.push_back(hint.words);
        }
    }
    return said;
}

std::vector<std::string> draw_hud_over_canvas(const HudInput& in, Painter& painter,
                                              TextCache& text) {
    std::vector<std::string> said;
    // Drawn over the canvas, so not while a panel is up: it would sit on the panel's dimming.
    if (!hud_in_play(in.layout)) return said;
    const Camera* eye = Camera::main(in.world);
    if (!eye) return said;
    // The map comes before the test for a fallen player, so it stays up after death while the
    // defuse words do not.
    mini_map(in, painter, eye->transform());
    if (in.fallen) return said;
    // The hand alone does not say it can be pressed, nor with which key; once the gauge runs
    // its own words show.
    const CanvasElement* prompt = in.layout.find("DefusePrompt");
    if (prompt && prompt->button && !in.layout.find("LoaderText")) {
        const float scale = in.layout.scale();
        const int pixels = std::max(14, static_cast<int>(std::lround(22.0f * scale)));
        // The 6 matches the padding hint_box adds to its height, so this is the first box's full
        // height. That box ends level with the prompt's middle, and the second starts two pixels
        // below it.
        const float line = text.measure(defuse_hint, pixels).y + 6.0f;
        const glm::vec2 at{prompt->rect.x + prompt->rect.width + 10.0f * scale,
                           prompt->rect.y + prompt->rect.height * 0.5f - line};
        hint_box(painter, text, defuse_hint, pixels, at, hint_amber, false);
        hint_box(painter, text, defuse_warning,
                 std::max(12, static_cast<int>(std::lround(18.0f * scale))),
                 at + glm::vec2(0.0f, line + 2.0f), {1.0f, 0.45f, 0.35f, 1.0f}, false);
        said.push_back(defuse_hint);
        said.push_back(defuse_warning);
    }
    return said;
}

// Draws only while panel_up holds, and draw_hud_over_canvas only while it does not, so for the
// same layout just one of them draws the map.
void draw_hud_under_panels(const HudInput& in, Painter& painter) {
    // Under a panel the map keeps its look, dimmed with the rest, instead of showing the map
    // camera's own picture.
    if (!panel_up(in.layout)) return;
    const Camera* eye = Camera::main(in.world);
    if (!eye) return;
    mini_map(in, painter, eye->transform());
}

}  // namespace lf
