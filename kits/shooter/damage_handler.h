// DamageHandler: health on an object, and its death. A death plays the death sound, runs the
// game's death report (ShooterHooks::death_report), creates the death objects
// `death_object_drop` (1.18) units below the handler with its rotation, then respawns the object
// or removes it.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"

namespace lf::shooter {

class DamageHandler : public Behaviour {
  public:
    float health = 100.0f;
    float max_health = 100.0f;
    // Off: the death starts as health runs out. On: after a delay drawn from
    // [min_death_delay, max_death_delay].
    bool delayed_death = false;
    float min_death_delay = 0.0f;
    float max_death_delay = 0.0f;
    ClipRef death_sound;
    std::vector<TemplateRef> death_objects;
    // How far below the handler its death objects appear.
    float death_object_drop = 1.18f;
    // On: after its death the object is healed and put at `respawn_point` (where it woke when
    // unset). Off: the object is removed.
    bool respawn = false;
    Ref<GameObject> respawn_point;
    // The soldier this handler belongs to; the kit only keeps it for the game's death report.
    Ref<GameObject> enemy_soldier;

    void awake() override;

    // Lowers health (a negative amount heals, up to max_health). When health runs out the death
    // starts, once, unless this object is the player's root: the player's death is the game's.
    void apply_damage(float amount);
    // Sets the maximum and fills health up to it (the mission sets the player's up at its start).
    void set_max_health(float value);
    // The death itself, now (never for the player's root).
    void die();
    bool dying() const { return dying_; }

    template <class V>
    static void fields(V& v) {
        v("health", &DamageHandler::health);
        v("max_health", &DamageHandler::max_health);
        v("delayed_death", &DamageHandler::delayed_death);
        v("min_death_delay", &DamageHandler::min_death_delay);
        v("max_death_delay", &DamageHandler::max_death_delay);
        v("death_sound", &DamageHandler::death_sound);
        v("death_objects", &DamageHandler::death_objects);
        v("death_object_drop", &DamageHandler::death_object_drop);
        v("respawn", &DamageHandler::respawn);
        v("respawn_point", &DamageHandler::respawn_point);
        v("EnemySoldier", &DamageHandler::enemy_soldier);
    }
    template <class V>
    static void operations(V& v) {
        v.op("ApplyDamage", &DamageHandler::apply_damage);
        v.op("SetMaxHealth", &DamageHandler::set_max_health);
        v.op("Die", &DamageHandler::die);
    }

  private:
    void play_death_sound();
    void respawn_now();

    bool dying_ = false;
    glm::vec3 wake_position_{0.0f};
    glm::quat wake_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// The damage message, by name, so that any component publishing it can take hits.
inline constexpr const char* damage_message = "ApplyDamage";

// Sends the damage message to the nearest of `object` and its parents that takes it; false when
// none does.
bool send_damage(GameObject& object, float amount);

}  // namespace lf::shooter
