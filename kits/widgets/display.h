// Display widgets: labels, sprites and progress bars.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/scene/asset_ref.h"
#include "engine/ui/ui.h"

namespace lf::widgets {

class Label : public Behaviour {
  public:
    std::string text;
    Color color;
    int font_size = 24;
    // As a canvas text's: 0 left / top, 0.5 centred, 1 right / bottom.
    glm::vec2 align{0.5f, 0.5f};

    std::optional<std::string> display_text() const override { return text; }

    template <class V>
    static void fields(V& v) {
        v("text", &Label::text);
        v("color", &Label::color);
        v("font_size", &Label::font_size);
        v("align", &Label::align);
    }
};

// Width and height are whole units, as the game sets them (a health bar's width).
class Sprite : public Behaviour {
  public:
    SpriteRef sprite;
    int width = 100;
    int height = 100;
    Color color;

    template <class V>
    static void fields(V& v) {
        v("sprite", &Sprite::sprite);
        v("width", &Sprite::width);
        v("height", &Sprite::height);
        v("color", &Sprite::color);
    }
};

class ProgressBar : public Behaviour {
  public:
    Color color;

    float value() const { return value_.value; }
    void set_value(float value) { value_.value = Fraction::clamped(value); }

    template <class V>
    static void fields(V& v) {
        v("value", &ProgressBar::value_);
        v("color", &ProgressBar::color);
    }

  private:
    Fraction value_;
};

}  // namespace lf::widgets
