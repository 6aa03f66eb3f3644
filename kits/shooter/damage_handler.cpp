/*
 * Takes damage and healing on an object and carries its death through. apply_damage either leaves
 * the object alive or starts the death, at once or by a delayed call to die; die makes the sound,
 * report and death objects before it respawns or destroys the object. dying_ is the shared guard:
 * it shuts out further damage from the start of a death until a respawn clears it.
 */
#include "kits/shooter/damage_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/model.h"
#include "kits/shooter/hooks.h"

namespace lf::shooter {

void DamageHandler::awake() {
    wake_position_ = transform().position();
    wake_rotation_ = transform().rotation();
}

void DamageHandler::apply_damage(float amount) {
    // A NaN would stay in health through every later subtraction.
    if (dying_ || !std::isfinite(amount)) return;
    // Only the top is capped here: healing 25 at 90 of 100 gives 115, cut to 100.
    health = std::min(health - amount, max_health);
    if (health > 0.0f) {
        // The body the handler guards flinches at a wound it survives.
        if (amount > 0.0f) {
            if (Model* body = game_object().root().get_component_in_children<Model>())
                body->flinch();
        }
        return;
    }
    health = 0.0f;
    // The player stays at zero with dying_ unset, so later healing still works.
    if (game_object().name() == player_name) return;
    dying_ = true;
    if (!delayed_death) {
        die();
        return;
    }
    // The two delays may come in either order, and negative ones count as zero: 3 and 1 draw from
    // 1 to 3, while -2 and -1 give 0.
    const float lo = std::max(0.0f, std::min(min_death_delay, max_death_delay));
    const float hi = std::max(lo, std::max(min_death_delay, max_death_delay));
    invoke(&DamageHandler::die, world().random().range_float(lo, hi));
}

void DamageHandler::set_max_health(float value) {
    max_health = value;
    health = value;
}

void DamageHandler::die() {
    // Twice in one frame would make the death objects twice.
    if (game_object().name() == player_name || game_object().destroy_pending()) return;
    // Set here too, because die can be called without apply_damage.
    dying_ = true;
    play_death_sound();
    if (auto& report = hooks().death_report) call_safely("death report", [&] { report(*this); });

    // Taken before respawn_now moves the object, so the death objects appear where it died.
    const glm::vec3 place = transform().position() - glm::vec3(0.0f, death_object_drop, 0.0f);
    const glm::quat rotation = transform().rotation();
    for (const TemplateRef& object : death_objects) {
        if (!object.empty()) world().instantiate(object.name, place, rotation);
    }
    if (respawn) {
        respawn_now();
    } else {
        world().destroy(game_object());
    }
}

void DamageHandler::respawn_now() {
    GameObject* point = respawn_point.get();
    transform().set_position(point ? point->transform().position() : wake_position_);
    transform().set_rotation(point ? point->transform().rotation() : wake_rotation_);
    health = max_health;
    dying_ = false;
}

void DamageHandler::play_death_sound() {
    if (death_sound.empty()) return;
    // On an object of its own, as the handler's object may go at the end of this frame.
    GameObject& speaker = world().create_object("DeathSound");
    speaker.transform().set_position(transform().position());
    auto& source = speaker.add_component<AudioSource>();
    source.play_on_awake = false;
    source.spatial = true;
    source.set_pitch(world().time_scale());
    source.play_one_shot(death_sound);
    // At a pitch equal to the time scale the clip lasts its own length in game time.
    const auto length = world().service<AudioService>().clips().length(death_sound.name);
    // A clip of unknown length gets no delay.
    world().destroy(speaker, length.value_or(0.0));
}

bool send_damage(GameObject& object, float amount) {
    // Starting at the object itself lets a hit on a child collider reach a handler further up; the
    // first taker ends the walk.
    for (GameObject* at = &object; at; at = at->parent()) {
        if (at->world().send_message(*at, damage_message, amount, false)) return true;
    }
    return false;
}

}  // namespace lf::shooter
