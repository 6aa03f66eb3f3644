// Color: a linear RGBA colour with components in 0..1, as scenes and UI data carry it.
#pragma once

namespace lf {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
};

}  // namespace lf
