/*
 * Ties the five physics component classes to the names a type registry knows them by, each name
 * being spelled like its class, in a single call.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/register.h"

namespace lf {

void register_physics_types(TypeRegistry& registry) {
    register_type<BoxCollider>(registry, "BoxCollider");
    register_type<SphereCollider>(registry, "SphereCollider");
    register_type<CapsuleCollider>(registry, "CapsuleCollider");
    register_type<Rigidbody>(registry, "Rigidbody");
    register_type<CharacterController>(registry, "CharacterController");
}

}  // namespace lf
