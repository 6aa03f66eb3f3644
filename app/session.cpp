#include "app/session.h"

#include <cstdlib>

#include "engine/engine_types.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/asset_library.h"
#include "engine/store/prefs.h"
#include "game/game_types.h"
#include "game/services/Online_Settings.h"
#include "kits/kit_types.h"

namespace lf {

void register_all_types(TypeRegistry& registry) {
    register_engine_types(registry);
    register_kit_types(registry);
    register_game_types(registry);
}

std::filesystem::path default_assets_dir() {
    if (const char* env = std::getenv("LASTFUSE_ASSETS"); env && *env) return env;
    return LASTFUSE_SOURCE_ASSETS;
}

std::vector<std::string> load_settings(Settings& settings, const SessionOptions& options) {
    const std::filesystem::path assets =
        options.assets.empty() ? default_assets_dir() : options.assets;
    // Named as the checker names asset files: the folder's own name, then the path inside it.
    std::filesystem::path folder = assets.lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();
    auto shown = [&](const char* name) { return folder.filename().string() + "/config/" + name; };
    std::vector<std::string> errors;
    // A folder of test scenes may come without settings; the game's own folder always has them.
    std::error_code ec;
    const bool has_settings = std::filesystem::exists(assets / "config" / "settings.json", ec);
    // An assets folder that cannot be read is not one without settings.
    if (ec) {
        errors.push_back(shown("settings.json") + ": expected a readable file (" + ec.message() +
                         ")");
    }
    if (has_settings) {
        settings.load_base(assets / "config" / "settings.json", shown("settings.json"), errors);
        if (options.development_profile)
            settings.load_overlay(assets / "config" / "dev.json", shown("dev.json"), errors);
    }
    for (const auto& file : options.config_files)
        settings.load_overlay(file, file.string(), errors);
    for (const auto& assignment : options.settings) settings.apply_assignment(assignment, errors);
    return errors;
}

std::unique_ptr<World> make_world(const SessionOptions& options) {
    auto world = std::make_unique<World>(options.seed);
    if (const auto errors = load_settings(world->service<Settings>(), options); !errors.empty()) {
        std::string all;
        for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
        throw SettingsError(all);
    }
    register_all_types(world->types());
    const std::filesystem::path assets =
        options.assets.empty() ? default_assets_dir() : options.assets;
    // Ready before the first scene opens, so each scene's navigation mesh is loaded from the
    // file baked beside it (or built) as it opens.
    world->service<Navigation>().set_baked_folder(assets / "scenes");
    if (options.system_network) Online_Settings::UseSystemNetwork(*world);
    world->set_scene_source(std::make_unique<AssetLibrary>(assets));
    if (options.save != ":memory:") {
        std::string message;
        world->set_prefs(std::make_unique<Prefs>(Prefs::open(options.save, &message)));
        if (!message.empty()) world->log().error(message);
    }
    return world;
}

}  // namespace lf
