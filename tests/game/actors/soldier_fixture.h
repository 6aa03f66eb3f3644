// SoldierTest: the open test field with the player's rig and soldiers made from the test
// templates, as the mission controller makes them (spawn point, then the hiding points).
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/register.h"
#include "game/actors/EnemyController.h"
#include "kits/shooter/player_rig.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

class SoldierTest : public WorldTest {
  protected:
    SoldierTest() {
        open("test/actors_Field");
        player = &shooter::build_player_rig(world);
        place_player(glm::vec3(0.0f, 1.0f, 20.0f));
    }

    void place_player(glm::vec3 at) { player->transform().set_position(at); }

    // A soldier facing along `yaw` degrees (0: +z), with hiding points at the given places.
    EnemyController& spawn(const std::string& kind, glm::vec3 at,
                           const std::vector<glm::vec3>& points = {}, float yaw = 0.0f) {
        GameObject* soldier = world.instantiate(
            kind, at, glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        if (!soldier) throw std::runtime_error("template " + kind + " did not load");
        auto* controller = soldier->get_component<EnemyController>();
        for (glm::vec3 p : points) {
            GameObject& point = world.create_object("HidingPoint");
            point.transform().set_position(p);
            controller->agentDesitnationTarget.emplace_back(point);
        }
        return *controller;
    }

    static Animator& animator(EnemyController& soldier) {
        return *soldier.enemyMesh->get_component<Animator>();
    }
    static NavMeshAgent& agent(EnemyController& soldier) {
        return *soldier.game_object().get_component<NavMeshAgent>();
    }
    static glm::vec3 where(EnemyController& soldier) { return soldier.transform().position(); }

    // Frames until `done` holds, at most `seconds` of them; false when it never did.
    template <class F>
    bool run_until(F done, double seconds) {
        const int frames = static_cast<int>(seconds / frame_seconds + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            run_frames(1);
        }
        return done();
    }

    GameObject* player = nullptr;
};

}  // namespace lf::test
