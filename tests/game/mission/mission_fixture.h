// MissionTest: the shipped mission scene GamePlayRegion01, opened for a level, with helpers to
// start the run, read the mission controller's fields and kill the soldiers it created.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/load_context.h"
#include "engine/ui/ui.h"
#include "game/actors/LookAtPlayer.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"
#include "game/mission/UI_helpingHand.h"
#include "kits/shooter/damage_handler.h"
#include "kits/shooter/hooks.h"
#include "kits/shooter/weapons.h"
#include "kits/weapons/weapons_hooks.h"
#include "tests/support/world_fixture.h"

namespace lf::test {

class MissionTest : public WorldTest {
  protected:
    void open_mission(int level = 1, int mission = 1) {
        Game_Controller::Instance().selected_Mission = mission;
        Game_Controller::Instance().selected_Level = level;
        // As the panels' buttons do before they leave a stopped run.
        world.set_time_scale(1.0f);
        open("GamePlayRegion01");
        run_frames(1);
    }
    // The starting panel's "Start", then a frame.
    void start(int level = 1, int mission = 1) {
        open_mission(level, mission);
        ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
        run_frames(1);
    }

    GameController& mission() { return *world.find_first<GameController>(); }
    UI_helpingHand& prompt() { return *world.find_first<UI_helpingHand>(); }
    Image& health() { return *mission().player_Health; }

    // A field as the registry shows it (private ones included).
    template <class T>
    std::string field(T& component, const char* type, const char* name) {
        return *world.types().find(type)->read_field(&component, name);
    }

    template <class T>
    void set_field(T& component, const char* type, const char* name, const nlohmann::json& value) {
        LoadContext ctx("test", world.types(), nullptr, nullptr);
        ASSERT_TRUE(world.types().find(type)->write_field(&component, name, value, ctx));
        ASSERT_TRUE(ctx.errors().empty()) << ctx.errors().front();
    }
    float bomb_timer() { return std::stof(field(mission(), "GameController", "ref_bombTimer")); }

    // How many log lines read exactly `line`.
    std::size_t log_count(std::string_view line) {
        std::size_t n = 0;
        for (const auto& l : log().lines()) n += l.text == line;
        return n;
    }

    std::string text(std::string_view path) { return object(path).get_component<Text>()->text; }

    // Every live object of that name, in hierarchy order.
    std::vector<GameObject*> named(std::string_view name) {
        std::vector<GameObject*> found;
        world.each_object([&](GameObject& o) {
            if (o.name() == name && !o.destroy_pending()) found.push_back(&o);
        });
        return found;
    }
    std::vector<GameObject*> soldiers() {
        auto found = named("Rifleman(Clone)");
        for (GameObject* g : named("Police_Rocket_Gunner(Clone)")) found.push_back(g);
        return found;
    }
    // Kills one soldier through its damage handler, as a player's bullets would.
    void kill(GameObject& soldier) {
        soldier.get_component_in_children<shooter::DamageHandler>()->apply_damage(1000.0f);
    }
    void kill_guard() { kill(*world.find("Idle_Terrorist_1.0")); }

    // Plays frames until the bomb counts down (it is planted 8 to 11 s after the start, and
    // counts from 4 to 5 s later).
    void run_until_bomb_counts() {
        for (int i = 0; i < 60 * 20 && !object("Bomb").active_self(); ++i) run_frames(1);
        run_frames(1);
    }
};

}  // namespace lf::test
