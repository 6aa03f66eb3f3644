// Canvas UI data: images, texts, buttons and sliders as plain components that the front end
// draws and tests read. A button's or slider's bindings are data (target object, component
// type, operation, optional argument) and run through the registry's published operations.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/scene/asset_ref.h"
#include "engine/scene/codec_fwd.h"

namespace lf {

class TypeRegistry;

struct Binding {
    Ref<GameObject> target;
    std::string type;
    std::string call;
    Value arg;

    template <class V>
    static void fields(V& v) {
        v("target", &Binding::target);
        v("type", &Binding::type);
        v("call", &Binding::call);
        v("arg", &Binding::arg);
    }
};

// Bindings of a slider may leave out the argument of an operation taking a number: the
// slider passes its new value.
struct SliderBinding : Binding {};

// Runs one binding. One whose target is gone, or lacks the component, is skipped with an error
// line naming it. `slider_value` goes to an operation taking a number when the binding gives
// no argument.
void run_binding(const Binding& binding, const char* owner_kind,
                 const std::optional<float>& slider_value = {});

// A fraction that stays within 0..1 however it is set: from code, a file or a scenario
// (NaN, from a 0/0 ratio, reads as empty).
struct Fraction {
    float value = 1.0f;
    static float clamped(float amount) {
        return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    }
};

// Declared only: a file that registers a type holding these fields includes
// engine/ui/ui_codecs.h, so that no other user of this header pulls in the JSON library.
template <>
struct Codec<Fraction>;
template <>
struct Codec<Binding>;
template <>
struct Codec<SliderBinding>;

class Image : public Behaviour {
  public:
    SpriteRef sprite;
    Color color;

    float fill_amount() const { return fill_amount_.value; }
    void set_fill_amount(float amount) { fill_amount_.value = Fraction::clamped(amount); }

    template <class V>
    static void fields(V& v) {
        v("sprite", &Image::sprite);
        v("color", &Image::color);
        v("fill_amount", &Image::fill_amount_);
    }

  private:
    Fraction fill_amount_;
};

class Text : public Behaviour {
  public:
    std::string text;
    Color color;
    int font_size = 14;
    // Where the words sit in the element's rect: 0 left / top, 0.5 centred, 1 right / bottom.
    glm::vec2 align{0.5f, 0.5f};

    std::optional<std::string> display_text() const override { return text; }

    template <class V>
    static void fields(V& v) {
        v("text", &Text::text);
        v("color", &Text::color);
        v("font_size", &Text::font_size);
        v("align", &Text::align);
    }
};

class Button : public Behaviour {
  public:
    bool interactable = true;
    std::vector<Binding> on_click;
    // The picture shown while it takes no click, at full strength (a chosen tab shows it is the
    // chosen one); without one, the button's own picture is dimmed.
    SpriteRef disabled_sprite;

    // A tap: runs the bindings when the button is active, enabled and interactable.
    // Returns whether it ran them. Kits may wrap a tap (the widget toolkit records its button).
    virtual bool click();

    template <class V>
    static void fields(V& v) {
        v("interactable", &Button::interactable);
        v("on_click", &Button::on_click);
        v("disabled_sprite", &Button::disabled_sprite);
    }
};

class Slider : public Behaviour {
  public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    float value = 0.0f;
    bool interactable = true;
    std::vector<SliderBinding> on_value_changed;

    // Clamps to the range; a change runs the bindings, with the new value as the argument of
    // bindings that give none.
    void set_value(float new_value);
    // Sets the value without running the bindings (code that shows a stored setting).
    void set_value_without_notify(float new_value);
    // A value a file gave outside the range is brought into it.
    void awake() override { set_value_without_notify(value); }

    template <class V>
    static void fields(V& v) {
        v("min_value", &Slider::min_value);
        v("max_value", &Slider::max_value);
        v("value", &Slider::value);
        v("interactable", &Slider::interactable);
        v("on_value_changed", &Slider::on_value_changed);
    }

  private:
    float clamp_to_range(float v) const;
};

// Where a canvas element sits in its parent's rect, on the 1280 x 720 reference screen (units
// scale with the window). Anchors and pivot run from the parent's top left (0, 0) to its bottom
// right (1, 1). The anchors pick a point of the parent, or a span where min and max differ; the
// element's size adds to that span, and the pivot is the point of the element put at the anchor
// plus the offset (x right, y down). A size of 0 on an axis without a span takes the element's
// own size (a text's measured words, a picture's size). A rect may flow what lies in it, in
// order, as a list does: a "grid" (`columns` across, or as many as fit), a "column" or a "row",
// `spacing` apart. A modal rect dims everything drawn before it and takes every click.
class Rect : public Behaviour {
  public:
    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
    std::string flow;
    int columns = 0;
    float spacing = 12.0f;
    bool modal = false;

    template <class V>
    static void fields(V& v) {
        v("anchor_min", &Rect::anchor_min);
        v("anchor_max", &Rect::anchor_max);
        v("pivot", &Rect::pivot);
        v("offset", &Rect::offset);
        v("size", &Rect::size);
        v("flow", &Rect::flow);
        v("columns", &Rect::columns);
        v("spacing", &Rect::spacing);
        v("modal", &Rect::modal);
    }
};

void register_ui_types(TypeRegistry& registry);

}  // namespace lf
