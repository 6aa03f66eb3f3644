// Surface: what an object is made of, for the sound a step or a bullet makes on it. An object
// without one, whose parents have none either, is concrete.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace lf::shooter {

class Surface : public Behaviour {
  public:
    static constexpr std::string_view concrete = "concrete";
    static constexpr std::string_view metal = "metal";

    std::string kind{metal};

    template <class V>
    static void fields(V& v) {
        v("kind", &Surface::kind);
    }
};

// The kind of the nearest Surface on `object` or its parents.
std::string_view surface_of(const GameObject& object);

}  // namespace lf::shooter
