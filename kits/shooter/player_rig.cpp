/*
 * Builds the player as a root object with two children and wires the components to each other.
 * Look control and weapons share the same camera object, so a held weapon follows the view's
 * pitch.
 */
#include "kits/shooter/player_rig.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/player_motor.h"
#include "kits/shooter/touch_look.h"
#include "kits/shooter/weapons.h"

namespace lf::shooter {

GameObject& build_player_rig(World& world, const PlayerRigSettings& settings, GameObject* parent) {
    GameObject& root = world.create_object(player_name, parent);
    root.set_layer(settings.local_player_layer);

    GameObject& camera = world.create_object("Camera", &root);
    camera.set_tag("MainCamera");
    camera.transform().local_position = settings.camera_offset;
    camera.add_component<Camera>();

    // The trigger has its own object, so its wider capsule stays separate from the body that moves
    // and collides.
    GameObject& trigger = world.create_object("Trigger", &root);
    trigger.set_layer(settings.local_player_layer);
    auto& capsule = trigger.add_component<CapsuleCollider>();
    capsule.is_trigger = true;
    capsule.radius = settings.body_radius + settings.trigger_margin;
    // The margin counts at both ends: by default the radius is 0.4 + 0.1 = 0.5 and the height 2.0
    // + 0.2 = 2.2.
    capsule.height = settings.body_height + 2.0f * settings.trigger_margin;

    auto& body = root.add_component<CharacterController>();
    body.radius = settings.body_radius;
    body.height = settings.body_height;
    root.add_component<PlayerMotor>();
    auto& look = root.add_component<TouchLook>();
    look.camera = camera;
    auto& health = root.add_component<DamageHandler>();
    health.set_max_health(settings.max_health);
    auto& weapons = root.add_component<PlayerWeapons>();
    weapons.holder = camera;
    // Half the body height, 1.0 by default, is the distance from the middle of the body to its
    // feet.
    weapons.feet_offset = settings.body_height / 2.0f;
    return root;
}

}  // namespace lf::shooter
