#include "app/autoplay/bot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/widgets.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/fog.h"
#include "engine/ui/ui.h"
#include "game/mission/UI_BombMarker.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hit_volumes.h"
#include "kits/shooter/touch_look.h"
#include "kits/shooter/weapons.h"

namespace lf {

namespace {

constexpr const char* player_name = "PlayerController";
// A player turns about two turns a second at most.
constexpr float turn_degrees_per_second = 720.0f;
// Soldiers further than this (or than the drawn weapon reaches) are left alone; nearer ones in
// sight are fought.
constexpr float engage_range = 120.0f;
// With less than this on the bomb's clock the bot runs for the bomb and fights only what it
// can hit on the way.
constexpr float hurry_seconds = 25.0f;
// Walking pace with room for detours, to tell how long the way to the bomb takes.
constexpr float route_units_per_second = 3.0f;
constexpr float medikit_below = 0.3f;
// A player needs a moment to notice a soldier who comes into view before turning on him.
constexpr float reaction_seconds_min = 0.25f;
constexpr float reaction_seconds_max = 0.6f;
// A player's aim wanders round the mark, up to this far off, and settles anew a few times a
// second; a shot fired while it is off the soldier misses. Shots land on the body's limbs and
// trunk, not on a box round him, so a steady aim keeps about the hit rate the game is tuned for.
constexpr float aim_wander_degrees = 1.25f;
// A player aims at the middle of the body: its belly's hit box.
constexpr const char* aim_bone = "spine";
constexpr double aim_settle_seconds = 0.2;
// A soldier who is still standing after this long is fought only on the way to the bomb: a
// player gives up a duel that goes nowhere.
constexpr double stand_and_fight_seconds = 8.0;
// How long a player looks at an end panel before tapping one of its buttons.
constexpr double panel_reading_seconds = 0.5;

float wrap_degrees(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// Seconds on the bomb's clock as the HUD shows them: the last number in the text ("Time Left:
// 119"), or minutes and seconds ("1:59"); a text without one (the plant's warning) reads as
// plenty of time.
float seconds_shown(const std::string& text) {
    std::vector<float> numbers;
    std::vector<char> before;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
            ++end;
        before.push_back(i > 0 ? text[i - 1] : ' ');
        numbers.push_back(std::strtof(text.substr(i, end - i).c_str(), nullptr));
        i = end;
    }
    if (numbers.empty()) return 1e9f;
    if (numbers.size() >= 2 && before.back() == ':')
        return numbers[numbers.size() - 2] * 60.0f + numbers.back();
    return numbers.back();
}

}  // namespace

Bot::Bot(World& world, std::uint64_t seed) : world_(world), scene_(world), random_(seed) {}

std::vector<std::string> Bot::take_actions() {
    return std::exchange(actions_, {});
}

bool Bot::press(std::string_view name, std::string_view panel) {
    GameObject* object = nullptr;
    if (panel.empty()) {
        object = scene_.on_canvas(name);
    } else if (GameObject* holder = scene_.on_canvas(panel)) {
        object = SceneLookup::find_under(*holder, name);
    }
    if (!object || !object->active_in_hierarchy()) return false;
    Button* button = object->get_component<Button>();
    return button && click_widget(world_, *button);
}

void Bot::release_movement() {
    Input& input = world_.service<Input>();
    for (Key key : {Key::w, Key::a, Key::s, Key::d}) input.release(key);
}

float Bot::aim_error_degrees(const glm::vec3& point) {
    GameObject* camera = scene_.named("Camera");
    if (!camera) return 180.0f;
    const glm::vec3 to = point - camera->transform().position();
    if (glm::length(to) < 1e-4f) return 0.0f;
    const float cosine = glm::dot(glm::normalize(to), camera->transform().forward());
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

void Bot::look_toward(const glm::vec3& point, float max_degrees) {
    GameObject* player = scene_.named(player_name);
    GameObject* camera = scene_.named("Camera");
    if (!player || !camera) return;
    auto* look = scene_.component_on<shooter::TouchLook>(*player);
    if (!look || look->sensitivity_x == 0.0f || look->sensitivity_y == 0.0f) return;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 to = point - eye;
    const glm::vec3 forward = camera->transform().forward();
    const float yaw_now = glm::degrees(std::atan2(forward.x, forward.z));
    const float yaw_wanted = glm::degrees(std::atan2(to.x, to.z));
    const float pitch_now = -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    const float flat = std::hypot(to.x, to.z);
    const float pitch_wanted = -glm::degrees(std::atan2(to.y, std::max(flat, 1e-4f)));
    const float turn = std::clamp(wrap_degrees(yaw_wanted - yaw_now), -max_degrees, max_degrees);
    const float tilt = std::clamp(pitch_wanted - pitch_now, -max_degrees, max_degrees);
    world_.service<Input>().add_look({turn / look->sensitivity_x, -tilt / look->sensitivity_y});
}

const Bot::Target* Bot::nearest_visible_target() {
    targets_.clear();
    target_handlers_.clear();
    GameObject* camera = scene_.named("Camera");
    if (!camera) return nullptr;
    const glm::vec3 eye = camera->transform().position();
    Physics& physics = world_.service<Physics>();
    // As far as the drawn weapon reaches and the fog lets a player make a soldier out, and never
    // further than a player would bother.
    float reach = std::min(engage_range, Fog::seeing_distance(scene_.fog()));
    if (GameObject* player = scene_.named(player_name)) {
        if (auto* weapons = scene_.component_on<shooter::PlayerWeapons>(*player)) {
            if (shooter::Weapon* weapon = weapons->current())
                reach = std::min(weapon->range, reach);
        }
    }
    for (auto* handler : scene_.soldiers()) {
        GameObject& body = handler->game_object();
        if (body.root().name() == player_name || handler->health <= 0.0f) continue;
        // Made out by the middle of what can be hit, not by the feet.
        glm::vec3 aim = body.transform().position();
        for (auto* collider : scene_.colliders_of(*handler)) {
            if (collider->is_trigger) continue;
            aim = collider->game_object().transform().transform_point(collider->center);
            break;
        }
        const float distance = glm::distance(eye, aim);
        if (distance > reach) continue;
        auto hit = physics.linecast(eye, aim, LayerMask::default_raycast(), QueryTriggers::ignore);
        if (hit && &hit->collider->game_object().root() != &body.root()) continue;
        targets_.push_back({aim, distance, handler->handle()});
        target_handlers_.push_back(handler);
    }
    if (targets_.empty()) return nullptr;
    Target& nearest =
        *std::min_element(targets_.begin(), targets_.end(),
                          [](const Target& a, const Target& b) { return a.distance < b.distance; });
    // Aimed at the body's middle as it stands (or crouches) now.
    const shooter::DamageHandler& soldier =
        *target_handlers_[static_cast<std::size_t>(&nearest - targets_.data())];
    if (auto* volumes = scene_.hit_volumes_of(soldier)) {
        if (const std::optional<glm::vec3> torso = volumes->centre_of(aim_bone))
            nearest.aim = *torso;
    }
    return &nearest;
}

const Bot::Target* Bot::noticed(const Target* target) {
    const double now = world_.time();
    if (!target) {
        seen_since_ = -1.0;
        engaged_ = false;
        return nullptr;
    }
    if (seen_since_ < 0.0) {
        seen_since_ = now;
        reaction_ = random_.range_float(reaction_seconds_min, reaction_seconds_max);
    }
    if (now - seen_since_ < reaction_) return nullptr;
    if (!engaged_) {
        char what[64];
        std::snprintf(what, sizeof(what), "engaged a soldier %.0f units away", target->distance);
        actions_.push_back(what);
        engaged_ = true;
    }
    if (now >= next_settle_) {
        next_settle_ = now + aim_settle_seconds;
        const float off = std::tan(glm::radians(random_.range_float(0.0f, aim_wander_degrees)));
        const float around = random_.range_float(0.0f, 2.0f * glm::pi<float>());
        wander_ = {std::cos(around) * off, std::sin(around) * off};
    }
    // Off the mark sideways and up or down, in proportion to the distance.
    aimed_ = *target;
    if (GameObject* camera = scene_.named("Camera")) {
        const glm::vec3 to = target->aim - camera->transform().position();
        const float flat = std::hypot(to.x, to.z);
        const glm::vec3 side =
            flat > 1e-4f ? glm::vec3(to.z / flat, 0.0f, -to.x / flat) : glm::vec3(1, 0, 0);
        const float distance = glm::length(to);
        aimed_.aim += side * (wander_.x * distance) + glm::vec3(0, wander_.y * distance, 0);
    }
    return &aimed_;
}

void Bot::walk_toward(const glm::vec3& point, const glm::vec3* face) {
    GameObject* player = scene_.named(player_name);
    if (!player) return;
    const glm::vec3 here = player->transform().position();
    const double now = world_.time();
    if (now >= next_plan_ || path_.empty()) {
        next_plan_ = now + 0.5;
        path_.clear();
        if (const NavMesh* mesh = world_.service<Navigation>().mesh()) {
            NavPath found;
            if (mesh->find_path(here, point, found) == NavMesh::PathResult::found)
                path_ = found.corners;
        }
        if (path_.empty()) path_.push_back(point);
    }
    while (path_.size() > 1 &&
           std::hypot(path_.front().x - here.x, path_.front().z - here.z) < 0.6f)
        path_.erase(path_.begin());
    glm::vec3 next = path_.front();
    next.y = here.y + 0.6f;  // eyes level while walking
    Input& input = world_.service<Input>();
    if (face) {
        // Eyes on the soldier, feet on the way: the keys that move toward the next corner as
        // the body faces now.
        look_toward(*face, turn_degrees_per_second * frame_seconds_);
        glm::vec3 way = next - here;
        way.y = 0.0f;
        const float length = glm::length(way);
        if (length > 1e-4f) way /= length;
        glm::vec3 forward = player->transform().forward(), right = player->transform().right();
        forward.y = right.y = 0.0f;
        const float ahead = glm::dot(way, glm::normalize(forward));
        const float aside = glm::dot(way, glm::normalize(right));
        constexpr float at_least = 0.38f;  // within about 67 degrees of that key's direction
        for (auto [key, on] : {std::pair{Key::w, ahead > at_least},
                               {Key::s, ahead < -at_least},
                               {Key::d, aside > at_least},
                               {Key::a, aside < -at_least}}) {
            if (on) {
                input.press(key);
            } else {
                input.release(key);
            }
        }
        last_position_ = here;
        stuck_since_ = now;
        return;
    }
    look_toward(next, turn_degrees_per_second * frame_seconds_);
    input.press(Key::w);
    input.release(Key::s);

    // Walking into something: step aside for a moment, one way or the other.
    if (glm::distance(here, last_position_) > 0.05f) {
        stuck_since_ = now;
        last_position_ = here;
    } else if (now - stuck_since_ > 1.0 && now >= sidestep_until_) {
        sidestep_left_ = random_.range_int(0, 2) == 0;
        sidestep_until_ = now + 0.6;
        stuck_since_ = now;
        next_plan_ = 0.0;
    }
    const bool sidestepping = now < sidestep_until_;
    if (sidestepping) {
        input.press(sidestep_left_ ? Key::a : Key::d);
        input.release(sidestep_left_ ? Key::d : Key::a);
    } else {
        input.release(Key::a);
        input.release(Key::d);
    }
}

void Bot::draw_best_weapon() {
    Input& input = world_.service<Input>();
    if (weapon_key_down_ >= 0) {
        input.release(static_cast<Key>(static_cast<int>(Key::digit1) + weapon_key_down_));
        weapon_key_down_ = -1;
        return;
    }
    GameObject* player = scene_.named(player_name);
    auto* weapons = player ? scene_.component_on<shooter::PlayerWeapons>(*player) : nullptr;
    if (!weapons) return;
    // Rounds a second times damage a round; a weapon of one round a clip (grenades) is for
    // throwing, not for a firefight.
    int best = -1;
    float best_rate = 0.0f;
    const auto& held = weapons->weapons();
    for (std::size_t i = 0; i < held.size() && i < 8; ++i) {
        const shooter::Weapon* weapon = held[i].get();
        if (!weapon || weapon->clip_size <= 1 || weapon->ammo_in_clip + weapon->reserve_ammo <= 0)
            continue;
        const float rate = weapon->fire_rate * weapon->damage;
        if (rate > best_rate) {
            best_rate = rate;
            best = static_cast<int>(i);
        }
    }
    if (best < 0 || best == weapons->current_index()) return;
    input.press(static_cast<Key>(static_cast<int>(Key::digit1) + best));
    weapon_key_down_ = best;
    actions_.push_back("drew weapon " + std::to_string(best + 1));
}

void Bot::act(double frame_seconds) {
    frame_seconds_ = static_cast<float>(frame_seconds);
    if (finished_) return;
    Input& input = world_.service<Input>();
    input.hold_fire(false);

    if (!started_) {
        if (press("Start")) {
            started_ = true;
            actions_.push_back("pressed Start");
        }
        return;
    }
    for (const char* panel : {"CompletePanel", "FailedPanel", "ResultsScreen"}) {
        if (!shown(panel)) continue;
        release_movement();
        // A player reads the panel before tapping it; game time may be stopped by now.
        if (panel_seen_at_ < 0.0) panel_seen_at_ = world_.unscaled_time();
        if (world_.unscaled_time() - panel_seen_at_ < panel_reading_seconds) return;
        const std::string chosen = leave_by_ ? leave_by_(panel) : std::string();
        for (const std::string& button : {chosen, std::string("Home"), std::string("Menu")}) {
            if (!button.empty() && press(button, panel)) {
                actions_.push_back("pressed " + (button == "Menu" ? std::string("Home") : button));
                break;
            }
        }
        finished_ = true;
        return;
    }
    if (world_.time_scale() == 0.0f) return;  // paused by something else

    GameObject* player = scene_.named(player_name);
    if (!player) return;
    const double now = world_.time();
    const float dt = frame_seconds_;

    // Health first: the HUD's gauge and the medikit count.
    const Image* health = scene_.on_canvas_component<Image>("PlayerHealth");
    const Text* kits = scene_.on_canvas_component<Text>("MedikitCount");
    if (health && health->fill_amount() < medikit_below && now >= next_medikit_ && kits &&
        kits->text != "0" && kits->text != "x0" && press("Medikit")) {
        actions_.push_back("used a medikit");
        next_medikit_ = now + 1.0;
    }

    draw_best_weapon();
    // Reload an empty clip.
    input.release(Key::r);
    if (auto* weapons = scene_.component_on<shooter::PlayerWeapons>(*player)) {
        if (shooter::Weapon* weapon = weapons->current();
            weapon && weapon->ammo_in_clip == 0 && weapon->reserve_ammo > 0) {
            input.press(Key::r);
        }
    }

    // The bomb as the HUD's marker shows it once planted.
    if (!bomb_marker_.get() && world_.frame_count() >= next_marker_look_) {
        next_marker_look_ = world_.frame_count() + 30;
        const auto markers = world_.find_all<UI_BombMarker>();
        if (!markers.empty()) bomb_marker_ = Ref<UI_BombMarker>(*markers.front());
    }
    const UI_BombMarker* marker = bomb_marker_.get();
    const bool planted = marker && marker->isShown();
    const glm::vec3 bomb = planted ? marker->worldPosition() : glm::vec3(0.0f);
    const Text* clock = scene_.on_canvas_component<Text>("BombTimerText");
    const float bomb_left = clock ? seconds_shown(clock->text) : 1e9f;
    const bool defusing = shown("DefuseProgress");
    const float way = planted ? marker->distance() / route_units_per_second : 0.0f;
    const bool in_hurry = planted && bomb_left < hurry_seconds + way;

    if (shown("DefusePrompt") && !defusing) {
        if (press("DefusePrompt") && !prompt_pressed_)
            actions_.push_back("pressed the defuse prompt");
        prompt_pressed_ = true;
    }

    const Target* target = noticed(nearest_visible_target());
    const float turn = turn_degrees_per_second * dt;
    if (defusing || (planted && shown("DefusePrompt"))) {
        // Hold still in the zone while the gauge fills; shoot whoever shows up.
        release_movement();
        if (target) {
            look_toward(target->aim, turn);
            input.hold_fire(aim_error_degrees(target->aim) < 2.0f);
        }
        return;
    }
    if (target && target->who != fighting_) {
        fighting_ = target->who;
        fighting_since_ = now;
    }
    const bool duel_over = now - fighting_since_ > stand_and_fight_seconds;
    if (target && !in_hurry && !duel_over) {
        release_movement();
        look_toward(target->aim, turn);
        input.hold_fire(aim_error_degrees(target->aim) < 2.0f);
        return;
    }
    if (planted) {
        walk_toward(bomb, target ? &target->aim : nullptr);
        if (target) input.hold_fire(aim_error_degrees(target->aim) < 2.0f);
        return;
    }
    release_movement();
}

}  // namespace lf
