#include "game/services/services_types.h"

#include "engine/scene/register.h"
#include "game/services/ExampleClass.h"
#include "game/services/WebTextFileChecker.h"

void register_services_types(lf::TypeRegistry& registry) {
    lf::register_type<WebTextFileChecker>(registry, "WebTextFileChecker");
    lf::register_type<ExampleClass>(registry, "ExampleClass");
}
