/*
 * Computes the offset afresh from game time, 3 s giving -1.5 at the default speed, so nothing
 * accumulates between frames.
 */
#include "game/actors/ArrowMove.h"

#include "engine/core/world.h"

void ArrowMove::update() {
    lf::Renderer* renderer = rend.get();
    if (!renderer || renderer->material_count() == 0) return;
    const float offset = static_cast<float>(world().time()) * scrollSpeed;
    renderer->material(0).main_texture_offset = glm::vec2(offset, 0.0f);
}
