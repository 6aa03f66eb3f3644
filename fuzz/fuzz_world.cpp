/*
 * Takes the bytes through the parse and build steps shared by scenes and templates, and traps when
 * a build's result contradicts itself.
 */
#include "fuzz/fuzz_world.h"

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/scene/asset_library.h"

namespace lf::fuzz {

void load(std::string_view text, bool as_template) {
    // Made on the first call, so the engine's types are registered just once.
    static const std::unique_ptr<World> world = [] {
        auto made = std::make_unique<World>();
        register_engine_types(made->types());
        return made;
    }();
    std::string error;
    const auto doc = parse_asset_json(text, "fuzz.json", error);
    // Text that does not parse is an ordinary outcome, so the input ends here without a trap.
    if (!doc) return;
    const SceneSource::Built built =
        as_template ? build_template_json(*world, *doc, "fuzz.json", "fuzz", nullptr)
                    : build_scene_json(*world, *doc, "fuzz.json", nullptr);
    // A build either reports errors or gives objects, never both.
    if (!built.errors.empty() && !built.roots.empty()) __builtin_trap();
}

}  // namespace lf::fuzz
