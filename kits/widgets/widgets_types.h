// Registers the widget toolkit's component types.
#pragma once

namespace lf {
class TypeRegistry;
}

namespace lf::widgets {

void register_widgets_types(TypeRegistry& registry);

}  // namespace lf::widgets
