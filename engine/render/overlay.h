// Overlay: the immediate-mode overlay pass's draw list. Behaviours draw into it from
// on_overlay(); the front end runs the pass each time it draws and then draws the list on top
// of the cameras' pictures, and tests read the list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"

namespace lf {

// Pixels, origin at the top left of the screen.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const ScreenRect&) const = default;
};

struct OverlayDraw {
    ScreenRect rect;
    std::string texture;
    std::optional<Material> material;  // as it was when drawn; none: the texture as it is
};

class Overlay final : public WorldService {
  public:
    explicit Overlay(World& world) : world_(world) {}

    void draw_texture(const ScreenRect& rect, std::string texture,
                      const Material* material = nullptr);

    // A fresh list: runs the world's overlay pass and returns what it drew.
    const std::vector<OverlayDraw>& run();
    const std::vector<OverlayDraw>& draws() const { return draws_; }

  private:
    World& world_;
    std::vector<OverlayDraw> draws_;
};

}  // namespace lf
