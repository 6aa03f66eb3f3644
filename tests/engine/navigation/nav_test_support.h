// NavTest: the world fixture with helpers for the test yard level, placing agents and
// building small levels in code.
#pragma once

#include <glm/vec3.hpp>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

inline constexpr const char* yard = "test/level_Yard";

class NavTest : public WorldTest {
  protected:
    Navigation& nav() { return world.service<Navigation>(); }

    glm::vec3 marker(const char* name) { return object(name).transform().position(); }

    NavMeshAgent& agent_at(const glm::vec3& position, float speed = 3.5f) {
        GameObject& body = world.create_object("Walker");
        body.transform().set_position(position);
        auto& agent = body.add_component<NavMeshAgent>();
        agent.speed = speed;
        return agent;
    }

    BoxCollider& box(const char* name, const glm::vec3& position, const glm::vec3& size) {
        GameObject& o = world.create_object(name);
        o.transform().set_position(position);
        auto& collider = o.add_component<BoxCollider>();
        collider.size = size;
        return collider;
    }

    // A 40 x 40 floor with its top at y = 0.
    void floor() { box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    static glm::vec3 position(const NavMeshAgent& agent) {
        return agent.game_object().transform().position();
    }
};

}  // namespace lf::test
