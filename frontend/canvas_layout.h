// CanvasLayout: where each canvas element of the world sits on the screen, worked out from the
// scene data alone, so any scene shows and can be clicked. The drawing and the click handling
// both read it, and the window tests aim their clicks with it.
//
// Elements with a Rect are placed by it (engine/ui/ui.h: anchors, pivot, size and offset in
// their parent's rect); the reference screen is 1280 x 720 units, scaled so that the height is
// 720 units, or the width 960 where the window is narrower than 4:3, and the screen's rect
// spans the whole window (anchored elements follow its edges on 4:3 and 21:9 screens alike).
// A rect that flows lays what lies in it out as a list (grid, column or row), each in its own
// size. Scenes without rects keep the older rules:
//   - an object carrying an Image, Text, Button or Slider, or a widget (label, sprite, progress
//     bar, slider), is an element; a button or slider is always a leaf, another element is a
//     leaf when nothing under it is an element;
//   - every other object with elements under it is a panel and covers its parent's area;
//   - an element, a plain grouping object, or one that the widget kit moves (a tween, a scroll
//     view, a spring) with a non-zero local position sits that many units from its parent's
//     centre (x right, y up); its local scale scales its size; a rect adds the local position
//     to its offset the same way, so tweens move rect-placed panels too;
//   - the leaves of one parent that are not placed are flowed in a centred grid, in order;
//   - a sprite widget has its own width and height in units; a leaf showing a sprite that has a
//     picture takes the picture's size; other leaves have default sizes by kind (a text its
//     measured size);
//   - what lies under a leaf without a rect is laid out inside it: texts centred, pictures as
//     icons along its right edge.
// A text's words are placed in its rect by its alignment, wrapping at spaces when a rect is too
// narrow; `text_box` is where they are drawn. What a scroll view holds shows only when it lies
// wholly on the screen.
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
class Rect;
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
    Rect* placed = nullptr;
    float scale = 1.0f;  // pixels per reference unit, times the local scales above it
    // The words of its text or label: their pixel size and where they are drawn.
    const std::string* words = nullptr;
    std::vector<std::string> lines;  // the words as drawn, wrapped to the rect's width
    int text_pixels = 0;
    ScreenRect text_box;
    bool modal = false;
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
    static constexpr float narrowest_width = 960.0f;  // 4:3 at 720 units high
    // Space kept between a text aligned to a side and that side of its rect.
    static constexpr float text_inset = 10.0f;

    // The topmost element under the point that takes clicks (an interactable button or slider);
    // nothing under an open modal panel takes clicks.
    const CanvasElement* hit(float x, float y) const;
    // The element of the first active object with this name, or at this path.
    const CanvasElement* find(std::string_view name_or_path) const;
    float scale() const { return scale_; }
    const ScreenRect& screen() const { return screen_; }

  private:
    void lay_out_children(const GameObject& parent, const ScreenRect& area, float scale);
    void place(GameObject& object, const ScreenRect& rect, float scale, bool leaf);
    glm::vec2 leaf_size(const GameObject& object, float scale) const;
    glm::vec2 own_size(const GameObject& object, const ScreenRect& area, float scale) const;
    ScreenRect rect_in(const GameObject& object, const Rect& rect, const ScreenRect& area,
                       float scale, float own_scale, glm::vec2 offset) const;
    void place_text(CanvasElement& element) const;

    Measure measure_;
    SpriteSize sprite_size_;
    const std::unordered_set<const GameObject*>* canvas_ = nullptr;  // during build()
    std::vector<CanvasElement> elements_;
    float scale_ = 1.0f;
    ScreenRect screen_;
    int scrolled_ = 0;  // scroll views above the object being placed
};

}  // namespace lf
