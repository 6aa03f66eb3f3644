/*
 * Gathers one overlay pass into a list that the next run() clears and refills, so a reference kept
 * from before shows the newer draws.
 */
#include "engine/render/overlay.h"

#include <utility>

namespace lf {

void Overlay::draw_texture(const ScreenRect& rect, std::string texture, const Material* material) {
    draws_.push_back(OverlayDraw{rect, std::move(texture),
                                 material ? std::optional<Material>(*material) : std::nullopt});
}

const std::vector<OverlayDraw>& Overlay::run() {
    draws_.clear();
    world_.run_overlay();
    return draws_;
}

}  // namespace lf
