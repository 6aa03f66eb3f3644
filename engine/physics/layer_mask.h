// LayerMask: a set of the 32 object layers (GameObject::layer, 0..31) that a physics query
// looks at. The default for ray casts leaves out layer 2, "Ignore Raycast", as the scenes expect.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lf {

class LayerMask {
  public:
    static constexpr int ignore_raycast_layer = 2;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}

    static constexpr LayerMask all() { return LayerMask(~0u); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    static constexpr LayerMask default_raycast() {
        return LayerMask(~(1u << ignore_raycast_layer));
    }
    static constexpr LayerMask of(std::initializer_list<int> layers) {
        std::uint32_t bits = 0;
        for (int layer : layers) bits |= bit(layer);
        return LayerMask(bits);
    }

    // Layers outside 0..31 belong to no mask.
    constexpr bool contains(int layer) const { return (bits_ & bit(layer)) != 0; }
    constexpr std::uint32_t bits() const { return bits_; }

  private:
    static constexpr std::uint32_t bit(int layer) {
        return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
    }

    std::uint32_t bits_ = 0;
};

}  // namespace lf
