#include "app/check_command.h"

#include "app/session.h"
#include "engine/scene/asset_library.h"

namespace lf {

int run_check(const std::filesystem::path& assets, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assets / "scenes", ec) && !std::filesystem::is_directory(assets / "templates", ec)) {
        out << assets.string() << ": no scenes/ or templates/ folder here\n";
        return 1;
    }
    int files = 0;
    int failed = 0;
    auto report = [&](const std::vector<std::string>& errors) {
        ++files;
        if (errors.empty()) return;
        ++failed;
        for (const auto& e : errors) out << e << "\n";
    };
    const AssetLibrary names(assets);
    for (const auto& scene : names.scene_names()) {
        auto world = make_world({.assets = assets});
        auto& library = static_cast<AssetLibrary&>(*world->scene_source());
        report(library.build_scene(*world, scene).errors);
    }
    for (const auto& name : names.template_names()) {
        auto world = make_world({.assets = assets});
        auto& library = static_cast<AssetLibrary&>(*world->scene_source());
        report(library.build_template(*world, name).errors);
    }
    out << files << " files checked, " << failed << " with errors\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace lf
