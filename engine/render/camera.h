// Camera: the view the front end draws from (field of view, clip planes, target texture) and
// the conversions between screen points and world rays. Screen points are in pixels with the
// origin at the top left and y growing downwards, as taps and the overlay pass give them.
// The camera looks along its object's forward (+z), with +x to the right and +y up.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace lf {

class World;

// A picture a camera draws into instead of the screen, by name; an empty name is the screen.
struct RenderTexture {
    std::string name;
    int width = 256;
    int height = 256;

    bool empty() const { return name.empty(); }
    bool operator==(const RenderTexture&) const = default;

    template <class V>
    static void fields(V& v) {
        v("name", &RenderTexture::name);
        v("width", &RenderTexture::width);
        v("height", &RenderTexture::height);
    }
};

class Camera : public Behaviour {
  public:
    struct Ray {
        glm::vec3 origin{0.0f};     // on the near plane
        glm::vec3 direction{0.0f};  // unit length
    };

    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    float depth = 0.0f;  // cameras draw in increasing depth
    Color background_color{0.0f, 0.0f, 0.0f, 1.0f};
    RenderTexture target_texture;

    // The first active and enabled camera tagged "MainCamera", else the first active and
    // enabled camera, in hierarchy order; null when there is none.
    static Camera* main();
    static Camera* main(const World& world);

    // The ray from the near plane through the screen point (x, y) of a screen width x height
    // pixels.
    Ray screen_point_to_ray(float x, float y, float width, float height) const;
    // Where a world point shows on that screen: (x, y) in pixels and z its distance in front
    // of the camera along its forward axis (negative behind it).
    glm::vec3 world_to_screen_point(const glm::vec3& point, float width, float height) const;

    template <class V>
    static void fields(V& v) {
        v("field_of_view", &Camera::field_of_view);
        v("near_clip_plane", &Camera::near_clip_plane);
        v("far_clip_plane", &Camera::far_clip_plane);
        v("depth", &Camera::depth);
        v("background_color", &Camera::background_color);
        v("target_texture", &Camera::target_texture);
    }
};

}  // namespace lf
