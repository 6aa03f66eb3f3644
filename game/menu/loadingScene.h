// loadingScene: the loading overlay. Shown, it waits 2 s of game time, then loads the next scene
// asynchronously while its bar shows the load's progress: in a mission scene the scene it names,
// in the menu the chosen mission's scene.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene_load.h"
#include "engine/scene/codec.h"
#include "game/core/Field_Codecs.h"

enum class SceneType : int { none = 0, home = 1, restart = 2, mainUI = 3 };

template <>
struct Enum_Names<SceneType> {
    static constexpr std::array<std::string_view, 4> names = {"none", "home", "restart", "mainUI"};
};

namespace lf {

// A running load is run-time state: a file leaves it out (null), and it shows as the scene it
// loads with its progress.
template <>
struct Codec<AsyncLoad> {
    static void load(AsyncLoad&, const json& in, LoadContext& ctx, const std::string& path) {
        if (!in.is_null())
            ctx.error(path, "a scene load starts at run time; a file cannot set one");
    }
    static json save(const AsyncLoad&) { return nullptr; }
    static std::string inspect(const AsyncLoad& v) {
        if (!v.valid()) return "none";
        return json{{"scene", v.state()->scene()}, {"progress", v.progress()}}.dump();
    }
};

}  // namespace lf

class loadingScene : public lf::Behaviour {
  public:
    lf::Ref<lf::GameObject> ref_Loadig_Bar;
    bool isGamePlay = false;
    std::string next_Scene;
    // The mission scenes: entry m - 1 for mission m.
    std::vector<std::string> ref_sceneList;
    SceneType ref_selectSceneType = SceneType::none;

    void start() override;
    void update() override;

    void startnextScene();

    template <class V>
    static void fields(V& v) {
        v("ref_Loadig_Bar", &loadingScene::ref_Loadig_Bar);
        v("ref_Loading_Sync", &loadingScene::ref_Loading_Sync);
        v("canLoad", &loadingScene::canLoad);
        v("isGamePlay", &loadingScene::isGamePlay);
        v("next_Scene", &loadingScene::next_Scene);
        v("ref_sceneList", &loadingScene::ref_sceneList);
        v("ref_selectSceneType", &loadingScene::ref_selectSceneType);
    }
    template <class V>
    static void operations(V& v) {
        v.op("startnextScene", &loadingScene::startnextScene);
    }

  private:
    lf::AsyncLoad ref_Loading_Sync;
    bool canLoad = false;
};
