#include "engine/engine_types.h"

#include "engine/ui/ui.h"

namespace lf {

void register_engine_types(TypeRegistry& registry) {
    register_ui_types(registry);
}

}  // namespace lf
