// The rendering component types (cameras and renderers), registered into a type registry.
#pragma once

namespace lf {

class TypeRegistry;
void register_render_types(TypeRegistry& registry);

}  // namespace lf
