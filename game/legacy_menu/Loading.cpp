#include "game/legacy_menu/Loading.h"

#include <array>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Game_Controller.h"
#include "game/core/Saved_Keys.h"

namespace {

// Regions 4 and 5 open each other's newer scenes.
constexpr std::array<std::string_view, Saved_Keys::Legacy_Regions> region_scenes = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",   "GamePlayRegion05new",
    "GamePlayRegion04new", "GamePlayRegion06new", "GamePlayRegion07new"};

}  // namespace

void Loading::start() {
    start_routine(Load_Level());
}

std::string Loading::Scene_For_Flags() {
    const lf::Prefs& prefs = lf::world().prefs();
    std::string scene;
    for (int region = 1; region <= Saved_Keys::Legacy_Regions; ++region) {
        if (prefs.get_int(Saved_Keys::isFromStage(region)) == 1)
            scene = region_scenes[static_cast<std::size_t>(region - 1)];
    }
    if (scene.empty()) {
        // No legacy level was ever chosen (a mission scene opened directly, then restarted).
        lf::debug_log("no region flag set, loading GamePlayRegion01");
        scene = region_scenes[0];
    }
    return scene;
}

lf::Routine Loading::Load_Level() {
    if (lf::GameObject* sounds = world().find("SoundController")) {
        if (!sounds->get_component<lf::AudioListener>()) sounds->add_component<lf::AudioListener>();
    }
    levelToLoad = Scene_For_Flags();
    // The run is a legacy one, and its level is the saved one: the results screen's next button
    // has already advanced it, a restart keeps it.
    Game_Controller& game = Game_Controller::Instance();
    game.isFromLegacyMenu = true;
    if (const int level = world().prefs().get_int(Saved_Keys::currentLevel, 0); level >= 1)
        game.selected_Level = level;
    co_await world().load_scene_async(levelToLoad);
}
