/*
 * Start arms a delayed call, startnextScene picks a scene and begins its load, and update copies
 * the load's progress to the bar once canLoad is set.
 */
#include "game/menu/loadingScene.h"

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/core/Game_Controller.h"

void loadingScene::start() {
    invoke(&loadingScene::startnextScene, 2.0);
}

void loadingScene::startnextScene() {
    std::string scene = next_Scene;
    if (!isGamePlay) {
        const int mission = Game_Controller::Instance().selected_Mission;
        // Missions count from 1 and the list from 0, so mission 3 takes entry 2. A number outside
        // the list returns before any load begins.
        if (mission < 1 || static_cast<std::size_t>(mission) > ref_sceneList.size()) {
            lf::error_log("loadingScene: no scene for mission " + std::to_string(mission));
            return;
        }
        scene = ref_sceneList[static_cast<std::size_t>(mission - 1)];
    }
    // Whatever this overlay opens belongs to the newer menu's flow.
    Game_Controller::Instance().isFromLegacyMenu = false;
    ref_Loading_Sync = world().load_scene_async(scene);
    canLoad = true;
}

void loadingScene::update() {
    if (!canLoad) return;
    if (lf::GameObject* bar = ref_Loadig_Bar.get()) {
        if (lf::Image* image = bar->get_component<lf::Image>())
            image->set_fill_amount(ref_Loading_Sync.progress());
    }
}
