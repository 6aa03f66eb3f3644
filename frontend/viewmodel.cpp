#include "frontend/viewmodel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace lf {

namespace {

// One weapon's shape: a body, a barrel in front of it, a grip under it, and optionally a stock
// behind and a magazine under the middle. Sizes in units of the camera's space.
struct Shape {
    std::string_view name;
    glm::vec3 body;
    float barrel;  // length
    float barrel_radius;
    bool stock;
    bool magazine;
    Color color;
};

constexpr Color gunmetal{0.3f, 0.31f, 0.34f, 1.0f};
constexpr Color olive{0.4f, 0.44f, 0.3f, 1.0f};
constexpr Color wood{0.55f, 0.36f, 0.2f, 1.0f};
constexpr Color glove{0.48f, 0.55f, 0.65f, 1.0f};  // blue-grey gloves and sleeves
constexpr Color flash_colour{1.0f, 0.82f, 0.35f, 0.95f};

// Names as the weapons show them; anything else is held like the pistol.
const Shape shapes[] = {
    {"Pistol", {0.045f, 0.065f, 0.17f}, 0.03f, 0.012f, false, false, gunmetal},
    {"Silenced Pistol", {0.045f, 0.065f, 0.17f}, 0.16f, 0.02f, false, false, gunmetal},
    {"Rapture", {0.06f, 0.09f, 0.42f}, 0.22f, 0.014f, true, true, olive},
    {"M16", {0.055f, 0.085f, 0.45f}, 0.25f, 0.012f, true, true, gunmetal},
    {"Shotgun", {0.06f, 0.07f, 0.5f}, 0.25f, 0.022f, true, false, wood},
    {"Grenades", {0.09f, 0.09f, 0.09f}, 0.0f, 0.0f, false, false, olive},
    {"A400", {0.065f, 0.09f, 0.4f}, 0.2f, 0.016f, true, true, gunmetal},
    {"MP44", {0.055f, 0.08f, 0.38f}, 0.18f, 0.013f, true, true, wood},
};

const Shape& shape_of(std::string_view name) {
    for (const Shape& s : shapes) {
        if (s.name == name) return s;
    }
    return shapes[0];
}

glm::mat4 box(const glm::mat4& frame, glm::vec3 centre, glm::vec3 size) {
    return glm::scale(glm::translate(frame, centre), size);
}

// 0 to 1 through a motion that began at `start` and lasts `seconds`; 1 when none is under way.
float through(double now, double start, float seconds) {
    if (seconds <= 0.0f || now < start) return 1.0f;
    return std::clamp(static_cast<float>((now - start) / seconds), 0.0f, 1.0f);
}

}  // namespace

Viewmodel make_viewmodel(const ViewmodelInput& in) {
    Viewmodel out;
    if (in.weapon.empty()) return out;
    const Shape& s = shape_of(in.weapon);
    const PlayerFeedback none;
    const PlayerFeedback& fb = in.feedback ? *in.feedback : none;
    const auto t = static_cast<float>(in.now);

    // Rest pose: lower right, a little in front of the eye.
    glm::vec3 offset{0.16f, -0.14f, 0.52f};
    float pitch = 0.0f;  // degrees, positive tips the muzzle up
    float roll = 0.0f;

    // Sway: a walking bob, and a slow breath when standing.
    const float walk = std::clamp(in.walk, 0.0f, 1.0f);
    offset.x += std::sin(t * 8.0f) * 0.012f * walk + std::sin(t * 1.3f) * 0.002f;
    offset.y += -std::abs(std::cos(t * 8.0f)) * 0.012f * walk + std::sin(t * 2.1f) * 0.002f;

    // Recoil: a kick back and up that settles within a fifth of a second.
    const float since_shot = static_cast<float>(in.now - fb.last_shot);
    if (since_shot >= 0.0f) {
        const float kick = std::exp(-since_shot * 18.0f);
        offset.z -= 0.06f * kick;
        pitch += 9.0f * kick;
    }
    // Reload: down, rolled over, and back up.
    const float reload = through(in.now, fb.reload_started, fb.reload_seconds);
    if (reload < 1.0f) {
        const float dip = std::sin(reload * std::numbers::pi_v<float>);
        offset.y -= 0.07f * dip;
        roll += 28.0f * dip;
        pitch += 12.0f * dip;
    }
    // Draw: raised in from below the screen.
    const float draw = through(in.now, fb.switch_started, fb.switch_seconds);
    if (draw < 1.0f) {
        offset.y -= 0.3f * (1.0f - draw) * (1.0f - draw);
        pitch -= 30.0f * (1.0f - draw);
    }

    glm::mat4 frame = glm::translate(glm::mat4(1.0f), offset);
    // The engine's camera looks along +z: a positive pitch about x would tip the muzzle down.
    // Turned in a little, so the side of the weapon shows and its muzzle points to the middle.
    frame = glm::rotate(frame, glm::radians(-9.0f), {0, 1, 0});
    frame = glm::rotate(frame, glm::radians(-pitch), {1, 0, 0});
    frame = glm::rotate(frame, glm::radians(roll), {0, 0, 1});
    frame = glm::scale(frame, glm::vec3(0.85f));

    const glm::vec3 b = s.body;
    out.parts.push_back({Primitive::cube, box(frame, {0, 0, 0}, b), s.color});
    // Grip and the hand around it.
    out.parts.push_back({Primitive::cube,
                         box(frame, {0, -b.y * 0.9f, -b.z * 0.3f}, {b.x * 0.9f, b.y * 1.2f, 0.05f}),
                         gunmetal});
    out.parts.push_back({Primitive::cube,
                         box(frame, {0.005f, -b.y * 1.1f, -b.z * 0.3f}, {b.x * 1.5f, 0.07f, 0.08f}),
                         glove});
    // Sleeve, down and back out of the picture.
    out.parts.push_back(
        {Primitive::cube,
         box(frame, {0.03f, -b.y * 1.6f, -b.z * 0.3f - 0.12f}, {0.09f, 0.09f, 0.26f}), glove});
    if (s.stock) {
        out.parts.push_back(
            {Primitive::cube,
             box(frame, {0, -0.01f, -b.z * 0.5f - 0.08f}, {b.x * 0.8f, b.y * 0.8f, 0.16f}),
             s.color});
    }
    if (s.magazine) {
        out.parts.push_back(
            {Primitive::cube,
             box(frame, {0, -b.y * 0.95f, b.z * 0.12f}, {b.x * 0.7f, b.y * 1.1f, 0.06f}),
             gunmetal});
        // The support hand under the fore end.
        out.parts.push_back(
            {Primitive::cube,
             box(frame, {-0.01f, -b.y * 0.7f, b.z * 0.38f}, {b.x * 1.5f, 0.06f, 0.09f}), glove});
    }
    float front = b.z * 0.5f;
    if (s.barrel > 0.0f) {
        // The cylinder stands along y: laid along z.
        glm::mat4 barrel = glm::translate(frame, {0, b.y * 0.15f, front + s.barrel * 0.5f});
        barrel = glm::rotate(barrel, glm::radians(90.0f), {1, 0, 0});
        barrel =
            glm::scale(barrel, {s.barrel_radius * 2.0f, s.barrel * 0.5f, s.barrel_radius * 2.0f});
        out.parts.push_back({Primitive::cylinder, barrel, gunmetal});
        front += s.barrel;
    }
    out.muzzle = glm::vec3(frame * glm::vec4(0, b.y * 0.15f, front + 0.01f, 1.0f));
    out.flash = since_shot >= 0.0f && since_shot < CombatFeedback::flash_seconds && s.barrel > 0.0f;
    if (out.flash) {
        glm::mat4 fire = glm::translate(glm::mat4(1.0f), out.muzzle + glm::vec3(0, 0, 0.04f));
        fire = glm::rotate(fire, t * 37.0f, {0, 0, 1});
        out.parts.push_back(
            {Primitive::cube, glm::scale(fire, {0.045f, 0.045f, 0.07f}), flash_colour});
        out.parts.push_back({Primitive::cube,
                             glm::scale(glm::rotate(fire, 0.78f, {0, 0, 1}), {0.03f, 0.03f, 0.1f}),
                             {1.0f, 0.95f, 0.7f, 0.9f}});
    }
    return out;
}

}  // namespace lf
