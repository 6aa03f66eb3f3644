/*
 * Enters the toolkit's ten component types in the caller's registry, each under its class name.
 * Tween is abstract and has no entry of its own; each concrete tween's fields() adds the shared
 * ones through tween_fields().
 */
#include "kits/widgets/widgets_types.h"

#include "engine/scene/register.h"
#include "engine/ui/ui_codecs.h"
#include "kits/widgets/widgets.h"

namespace lf::widgets {

void register_widgets_types(TypeRegistry& registry) {
    register_type<Label>(registry, "Label");
    register_type<Sprite>(registry, "Sprite");
    register_type<ProgressBar>(registry, "ProgressBar");
    register_type<WidgetSlider>(registry, "WidgetSlider");
    register_type<WidgetButton>(registry, "WidgetButton");
    register_type<PositionTween>(registry, "PositionTween");
    register_type<AlphaTween>(registry, "AlphaTween");
    register_type<ScaleTween>(registry, "ScaleTween");
    register_type<ScrollView>(registry, "ScrollView");
    register_type<SpringToTarget>(registry, "SpringToTarget");
}

}  // namespace lf::widgets
