// Controls of the widget toolkit: a slider over 0..1 with change bindings, and a button whose
// click is recorded so that a handler can ask which button raised it.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace lf::widgets {

class WidgetSlider : public Behaviour {
  public:
    std::vector<SliderBinding> on_change;

    float value() const { return value_.value; }
    // Clamped to 0..1; a change runs the bindings, passing the new value to those that give no
    // argument.
    void set_value(float value);
    // Shows a stored value without running the bindings.
    void set_value_without_notify(float value) { value_.value = Fraction::clamped(value); }

    template <class V>
    static void fields(V& v) {
        v("value", &WidgetSlider::value_);
        v("on_change", &WidgetSlider::on_change);
    }
    template <class V>
    static void operations(V& v) {
        v.op("SetValue", &WidgetSlider::set_value);
    }

  private:
    Fraction value_{0.0f};
};

class WidgetButton : public Button {
  public:
    // Runs the bindings with this button recorded as the current one.
    bool click() override;

    template <class V>
    static void fields(V& v) {
        Button::fields(v);
    }
};

// The record of the button whose bindings run now; clicks inside clicks restore the outer one.
class ClickRecord final : public WorldService {
  public:
    explicit ClickRecord(World&) {}
    GameObject* current() const { return current_.get(); }

  private:
    friend class WidgetButton;
    Ref<GameObject> current_;
};

// The object of the button that raised the current click; null outside a click.
GameObject* current_button();

}  // namespace lf::widgets
