/*
 * Picks the camera to draw from and converts between screen pixels and world space. Both
 * conversions build the same view from the vertical field of view, the aspect ratio and the
 * object's position and rotation, so a change to one must be mirrored in the other.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace lf {

namespace {

bool in_use(const Camera& camera) {
    return camera.enabled() && camera.game_object().active_in_hierarchy();
}

}  // namespace

Camera* Camera::main() {
    return main(lf::world());
}

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.find_all<Camera>()) {
        if (!in_use(*camera)) continue;
        // A tagged camera wins at once, even when an untagged one came before it.
        if (camera->game_object().tag() == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

Camera::Ray Camera::screen_point_to_ray(float x, float y, float width, float height) const {
    const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
    const float aspect = width / height;
    // Normalised device coordinates, -1..1 with +y up.
    const float ndc_x = 2.0f * x / width - 1.0f;
    const float ndc_y = 1.0f - 2.0f * y / height;
    const glm::vec3 local(ndc_x * tan_half * aspect, ndc_y * tan_half, 1.0f);
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    // local has z = 1, so scaling it by near_clip_plane lands exactly on the near plane.
    return Ray{t.position() + rotation * (local * near_clip_plane),
               glm::normalize(rotation * local)};
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& point, float width, float height) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (point - t.position());
    const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
    const float aspect = width / height;
    // Behind the camera local.z is negative and flips x and y, so check the returned z first.
    const float ndc_x = local.x / (local.z * tan_half * aspect);
    const float ndc_y = local.y / (local.z * tan_half);
    return {(ndc_x + 1.0f) * 0.5f * width, (1.0f - ndc_y) * 0.5f * height, local.z};
}

}  // namespace lf
