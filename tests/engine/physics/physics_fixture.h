// PhysicsTest: a world (WorldTest) with helpers that build small levels in code and a
// behaviour that records the trigger and click callbacks it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

// Writes "OWNER enter OTHER" (stay, exit, click) into a log shared by the test.
class Recorder : public Behaviour {
  public:
    std::vector<std::string>* events = nullptr;

    void on_trigger_enter(Collider& other) override { note("enter", other); }
    void on_trigger_stay(Collider& other) override { note("stay", other); }
    void on_trigger_exit(Collider& other) override { note("exit", other); }
    void on_click() override { events->push_back(game_object().name() + " click"); }

  private:
    void note(const char* what, Collider& other) {
        events->push_back(game_object().name() + " " + what + " " + other.game_object().name());
    }
};

class PhysicsTest : public WorldTest {
  protected:
    Physics& physics() { return world.service<Physics>(); }

    GameObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    bool trigger = false) {
        GameObject& object = world.create_object(name);
        object.transform().local_position = position;
        auto& collider = object.add_component<BoxCollider>();
        collider.size = size;
        collider.is_trigger = trigger;
        return object;
    }
    GameObject& sphere(const std::string& name, const glm::vec3& position, float radius) {
        GameObject& object = world.create_object(name);
        object.transform().local_position = position;
        object.add_component<SphereCollider>().radius = radius;
        return object;
    }
    Recorder& record(GameObject& object) {
        auto& recorder = object.add_component<Recorder>();
        recorder.events = &events;
        return recorder;
    }
    // The name of the first object hit straight ahead along +z from `origin`, or "".
    std::string hit_name(const glm::vec3& origin, float reach = Physics::infinity) {
        auto hit = physics().raycast(origin, {0, 0, 1}, reach);
        return hit ? hit->collider->game_object().name() : "";
    }
    // Physics steps of 0.02 s, one per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(World::fixed_step);
    }

    std::vector<std::string> events;
};

}  // namespace lf::test
