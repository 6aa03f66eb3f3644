/*
 * Stores slider values and runs button clicks, with the clicked object held in the world's
 * ClickRecord while its bindings run.
 */
#include "kits/widgets/controls.h"

namespace lf::widgets {

void WidgetSlider::set_value(float value) {
    const float clamped = Fraction::clamped(value);
    if (clamped == value_.value) return;
    // Stored before the bindings run, so one that reads value() gets the new value.
    value_.value = clamped;
    for (const Binding& b : on_change) run_binding(b, "slider", clamped);
}

bool WidgetButton::click() {
    auto& record = world().service<ClickRecord>();
    const Ref<GameObject> outer = record.current_;
    record.current_ = Ref<GameObject>(game_object());
    const bool ran = Button::click();
    record.current_ = outer;
    return ran;
}

GameObject* current_button() {
    if (auto* record = world().find_service<ClickRecord>()) return record->current();
    return nullptr;
}

}  // namespace lf::widgets
