// CanvasLayout: where each canvas element of the world sits on the screen, worked out from the
// scene data alone, so any scene shows and can be clicked. The drawing and the click handling
// both read it, and the window tests aim their clicks with it.
//
// The rules, in a reference screen of 1280 x 720 units scaled evenly to fit the window:
//   - an object carrying an Image, Text, Button or Slider, or a widget (label, sprite, progress
//     bar, slider), is an element; a button or slider is always a leaf, another element is a
//     leaf when nothing under it is an element;
//   - every other object with elements under it is a panel: it covers its parent's area, but
//     panels side by side whose content has no place of its own share it in columns;
//   - an element, a plain grouping object, or one that the widget kit moves (a tween, a scroll
//     view, a spring) with a non-zero local position sits that many units from its parent's
//     centre (x right, y up); its local scale scales its size;
//   - the leaves of one parent that are not placed are flowed in a centred grid, in order;
//   - a sprite widget has its own width and height in units; a leaf showing a sprite that has a
//     picture takes the picture's size; other leaves have default sizes by kind (a text its
//     measured size);
//   - what lies under a leaf is laid out inside it: texts centred, pictures as icons along its
//     right edge.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/overlay.h"

namespace lf {

class World;
class GameObject;
class Image;
class Text;
class Button;
class Slider;
namespace widgets {
class Label;
class Sprite;
class ProgressBar;
class WidgetSlider;
}  // namespace widgets

struct CanvasElement {
    GameObject* object = nullptr;
    ScreenRect rect;  // pixels, top-left origin
    bool leaf = false;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    widgets::Label* label = nullptr;
    widgets::Sprite* sprite = nullptr;
    widgets::ProgressBar* progress = nullptr;
    widgets::WidgetSlider* widget_slider = nullptr;
    float scale = 1.0f;  // pixels per reference unit, times the local scales above it
};

class CanvasLayout {
  public:
    static constexpr float reference_width = 1280.0f;
    static constexpr float reference_height = 720.0f;

    // The size in pixels of a text at a font size in pixels.
    using Measure = std::function<glm::vec2(const std::string& text, int pixels)>;

    // The size in pixels of a sprite's picture; nullopt when it has none.
    using SpriteSize = std::function<std::optional<glm::vec2>(const std::string& sprite)>;

    CanvasLayout(Measure measure, SpriteSize sprite_size)
        : measure_(std::move(measure)), sprite_size_(std::move(sprite_size)) {}

    void build(const World& world, int width, int height);

    // In drawing order: parents before children, earlier siblings first.
    const std::vector<CanvasElement>& elements() const { return elements_; }
    // Widget labels have no size of their own.
    static constexpr int label_pixels = 24;

    // The topmost element under the point that takes clicks (an interactable button or slider).
    const CanvasElement* hit(float x, float y) const;
    // The element of the first active object with this name, or at this path.
    const CanvasElement* find(std::string_view name_or_path) const;
    float scale() const { return scale_; }

  private:
    void lay_out_children(const GameObject& parent, const ScreenRect& area, float scale);
    void place(GameObject& object, const ScreenRect& rect, float scale, bool leaf);
    glm::vec2 leaf_size(const GameObject& object, float scale) const;

    Measure measure_;
    SpriteSize sprite_size_;
    const std::unordered_set<const GameObject*>* canvas_ = nullptr;  // during build()
    std::vector<CanvasElement> elements_;
    float scale_ = 1.0f;
};

}  // namespace lf
