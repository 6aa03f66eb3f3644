/*
 * Small probes that run either from bound operations or from update. TestTime shares its flag and
 * start time between the two: the operations set them and update reads them. TestForce launches
 * through the same method from the key and from its operation.
 */
#include "game/actors/DeveloperTests.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/core/Game_Controller.h"

void Temp::Back() {
    world().load_scene(first_scene);
}

void Temp::complete() {
    Game_Controller::Instance().unlockNextLevel();
}

void TestNav::update() {
    lf::GameObject* target = ref_testt.get();
    auto* agent = game_object().get_component<lf::NavMeshAgent>();
    // The target's position is read anew each frame, so the agent follows a target that moves.
    if (target && agent) agent->set_destination(target->transform().position());
}

void TestTime::pressedState() {
    canFire = true;
    time = static_cast<float>(world().time());
}

void TestTime::unPressedState() {
    canFire = false;
}

void TestTime::update() {
    if (!canFire) return;
    lf::debug_log("I");
    const float now = static_cast<float>(world().time());
    // Pressing restarts the period, and so does each report: one made at 10.02 s puts the next at
    // 20.02 s or later.
    if (now - time >= report_period) {
        lf::error_log("I AM HERE");
        time = now;
    }
}

void TestForce::update() {
    if (world().service<lf::Input>().key_down(lf::Key::a)) GogaFire();
}

void TestForce::GogaFire() {
    lf::GameObject* at = Missile_Position.get();
    if (!at || Missile_Object.empty()) return;
    lf::GameObject* missile = world().instantiate(Missile_Object.name, at->transform().position(),
                                                  at->transform().rotation());
    // Stored before the null check, so a failed launch also drops the reference to the previous
    // missile.
    temp_Missile_Object = missile;
    if (!missile) return;
    if (auto* body = missile->get_component<lf::Rigidbody>())
        body->add_force(glm::vec3(0.0f, 0.0f, push), lf::ForceMode::impulse);
}
