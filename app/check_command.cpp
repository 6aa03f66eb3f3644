#include "app/check_command.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/scene/asset_library.h"

namespace lf {

namespace {

std::vector<std::string> json_names_under(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            names.push_back(
                it->path().lexically_relative(folder).replace_extension().generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int run_check(const std::filesystem::path& assets, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assets / "scenes", ec) &&
        !std::filesystem::is_directory(assets / "templates", ec)) {
        out << assets.string() << ": no scenes/ or templates/ folder here\n";
        return 1;
    }
    std::size_t files = 0;
    std::size_t failed = 0;
    std::size_t errors = 0;
    auto report = [&](const std::vector<std::string>& found) {
        ++files;
        if (found.empty()) return;
        ++failed;
        errors += found.size();
        for (const auto& e : found) out << e << "\n";
    };
    const AssetLibrary listing(assets);
    // Each file in a fresh world, as the game would open it.
    auto check = [&](const std::string& name, bool scene) {
        const std::string file = scene ? listing.scene_file(name) : listing.template_file(name);
        if (!is_asset_name(name)) {
            report({file + ": $: expected a file name of letters, digits, '_', '-', ' ' and '.'"});
            return;
        }
        try {
            auto world = make_world({.assets = assets});
            auto& library = static_cast<AssetLibrary&>(*world->scene_source());
            report(
                (scene ? library.build_scene(*world, name) : library.build_template(*world, name))
                    .errors);
        } catch (const std::exception& e) {
            report({file + ": $: the file failed to load: " + e.what()});
        }
    };
    for (const auto& name : listing.scene_names()) check(name, true);
    for (const auto& name : listing.template_names()) check(name, false);
    // Controllers that no scene names yet are still part of the assets.
    for (const auto& name : json_names_under(assets / "animators")) {
        auto world = make_world({.assets = assets});
        std::vector<std::string> found;
        world->service<AnimatorLibrary>().find(name, found);
        report(found);
    }
    if (std::filesystem::exists(assets / "sounds" / "clips.json", ec)) {
        auto world = make_world({.assets = assets});
        world->service<AudioService>().clips();
        std::vector<std::string> found;
        for (const auto& line : world->log().lines()) {
            if (line.level == LogLevel::error) found.push_back(line.text);
        }
        report(found);
    }
    // The shipped settings with the development profile over them, as every run reads them.
    if (std::filesystem::exists(assets / "config", ec)) {
        Settings settings;
        const auto found = load_settings(settings, {.assets = assets});
        report(found);  // settings.json and dev.json count as one file: one layered whole
    }
    out << counted(files, "file", "files") << " checked, " << counted(failed, "file", "files")
        << " with errors, " << counted(errors, "error", "errors") << "\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace lf
