/*
 * Moves a page by drag or by spring; both write the same local position, so a drag disables the
 * spring before adding its delta.
 */
#include "kits/widgets/scroll_view.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace lf::widgets {

void ScrollView::drag(const glm::vec2& delta) {
    if (auto* spring = game_object().get_component<SpringToTarget>()) spring->set_enabled(false);
    glm::vec3& position = transform().local_position;
    if (horizontal) position.x += delta.x;
    if (vertical) position.y += delta.y;
}

void SpringToTarget::update() {
    glm::vec3& position = transform().local_position;
    const float seconds = static_cast<float>(world().unscaled_delta_time());
    // At strength 8 and a 0.1 s frame the share is 1 - e^-0.8, about 0.55; a negative strength
    // counts as 0.
    const float share = 1.0f - std::exp(-std::max(strength, 0.0f) * seconds);
    position += (target - position) * share;
    if (glm::distance(position, target) < arrival_distance) {
        position = target;
        set_enabled(false);
    }
}

}  // namespace lf::widgets
