/*
 * Turns the active objects of a world into a flat list of elements placed in window pixels, then
 * answers clicks and lookups from that list. build first collects the objects that matter, then
 * place and lay_out_children call each other down the tree, handing on each object's rect and
 * scale. A parent enters the list before its children, and hit relies on that order by searching
 * from the back. The set behind canvas_ lives only during build, so the layout methods work only
 * within it, while hit and find read the finished list. Elements hold plain pointers to objects
 * and components, so build must run again before the list is used once any of those are destroyed.
 */
#include "frontend/canvas_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "kits/widgets/controls.h"
#include "kits/widgets/display.h"
#include "kits/widgets/scroll_view.h"
#include "kits/widgets/tween.h"

namespace lf {

namespace {

// Sizes in reference units.
constexpr glm::vec2 button_size{260.0f, 60.0f};
constexpr glm::vec2 slider_size{300.0f, 28.0f};
constexpr glm::vec2 progress_size{300.0f, 24.0f};
// For an image that names no sprite; sprite_size below is for one whose sprite has no known size.
constexpr glm::vec2 image_size{160.0f, 40.0f};
constexpr glm::vec2 sprite_size{96.0f, 96.0f};
constexpr glm::vec2 text_padding{8.0f, 4.0f};
// The gap between flowed children when the parent's rect asks for no flow; otherwise its `spacing`
// is used.
constexpr float grid_gap = 12.0f;

bool is_element(const GameObject& object) {
    return object.get_component<Image>() || object.get_component<Rect>() ||
           object.get_component<Text>() || object.get_component<Button>() ||
           object.get_component<Slider>() || object.get_component<widgets::Label>() ||
           object.get_component<widgets::Sprite>() ||
           object.get_component<widgets::ProgressBar>() ||
           object.get_component<widgets::WidgetSlider>();
}

bool takes_clicks(const GameObject& object) {
    return object.get_component<Button>() || object.get_component<Slider>() ||
           object.get_component<widgets::WidgetSlider>();
}

bool moved_by_widgets(const GameObject& object) {
    return object.get_component<widgets::Tween>() || object.get_component<widgets::ScrollView>() ||
           object.get_component<widgets::SpringToTarget>();
}

// Objects that are elements or hold one below them, active ones only.
bool collect(const GameObject& object, std::unordered_set<const GameObject*>& canvas) {
    // Returning here leaves out the whole subtree, so children of an inactive object are not
    // visited.
    if (!object.active_in_hierarchy()) return false;
    bool any = is_element(object);
    // collect stands before `|| any` on purpose: the other way round, the first child found would
    // short-circuit the rest, and its later siblings would be missing from the set.
    for (const auto& child : object.children()) any = collect(*child, canvas) || any;
    if (any) canvas.insert(&object);
    return any;
}

bool is_leaf(const GameObject& object, const std::unordered_set<const GameObject*>& canvas) {
    // A control is a leaf even with children, so a button holding a label keeps a button's size
    // instead of filling its parent. Other elements are leaves only while no child of theirs is on
    // the canvas.
    if (takes_clicks(object)) return true;
    if (!is_element(object)) return false;
    return std::none_of(object.children().begin(), object.children().end(),
                        [&](const auto& child) { return canvas.contains(child.get()); });
}

// Objects that carry logic of their own (a canvas, a screen controller, a 3D rig) do not
// move what is under them; elements and plain grouping objects do.
bool uses_offset(const GameObject& object) {
    // A rect brings its own placement; lay_out_children tests for one separately and still applies
    // the object's position and scale.
    if (object.get_component<Rect>()) return false;
    return is_element(object) || moved_by_widgets(object) ||
           (object.components().empty() && object.parent());
}

bool within(const ScreenRect& inner, const ScreenRect& outer) {
    // One pixel of tolerance, so that rounding in the float sums does not hide an element that
    // just touches the edge.
    constexpr float slack = 1.0f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

ScreenRect centred(glm::vec2 centre, glm::vec2 size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

glm::vec2 centre_of(const ScreenRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A child on its way to a rect. Some get the rect at once; flowed ones get only their size first,
// and the rect once all sizes are known.
struct Placement {
    GameObject* object = nullptr;
    ScreenRect rect;
    float scale = 1.0f;
    bool flowed = false;
    glm::vec2 size{0.0f};
};

}  // namespace

void CanvasLayout::build(const World& world, int width, int height) {
    elements_.clear();
    // The smaller ratio wins, so the reference area fits the window in both directions.
    scale_ = std::min(static_cast<float>(width) / narrowest_width,
                      static_cast<float>(height) / reference_height);
    std::unordered_set<const GameObject*> canvas;
    for (const auto& root : world.roots()) collect(*root, canvas);
    // Points at a local set, which is why it is cleared again before build returns.
    canvas_ = &canvas;
    screen_ = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    for (const auto& root : world.roots()) {
        if (!canvas.contains(root.get())) continue;
        // A root with a rect (a dialog of its own) sits in the screen by it.
        const Rect* rect = root->get_component<Rect>();
        const Transform& t = root->transform();
        // A root without a rect gets the whole screen and its position is ignored. With one, y is
        // negated, as it grows upward in the transform and downward on the screen.
        place(*root,
              rect ? rect_in(*root, *rect, screen_, scale_, t.local_scale.x,
                             glm::vec2(t.local_position.x, -t.local_position.y) * scale_)
                   : screen_,
              scale_, false);
    }
    canvas_ = nullptr;
}

void CanvasLayout::place(GameObject& object, const ScreenRect& rect, float scale, bool leaf) {
    // A scroll view shows what lies wholly on the screen: a page half scrolled in waits.
    if (scrolled_ > 0 && is_element(object) && !within(rect, screen_)) return;
    const bool scrolls = object.get_component<widgets::ScrollView>() != nullptr;
    // A count rather than a flag, because scroll views can nest. It rises only after the test
    // above, so a scroll view is not held to that test on its own account, and the early return
    // leaves the count balanced.
    scrolled_ += scrolls ? 1 : 0;
    if (is_element(object)) {
        CanvasElement element;
        element.object = &object;
        element.rect = rect;
        element.leaf = leaf;
        element.image = object.get_component<Image>();
        element.text = object.get_component<Text>();
        element.button = object.get_component<Button>();
        element.slider = object.get_component<Slider>();
        element.label = object.get_component<widgets::Label>();
        element.sprite = object.get_component<widgets::Sprite>();
        element.progress = object.get_component<widgets::ProgressBar>();
        element.widget_slider = object.get_component<widgets::WidgetSlider>();
        element.placed = object.get_component<Rect>();
        element.modal = element.placed && element.placed->modal;
        element.scale = scale;
        // Reads the element's rect, scale, text, label and `placed`, so it comes after all of them
        // are set.
        place_text(element);
        elements_.push_back(element);
    }
    lay_out_children(object, rect, scale);
    scrolled_ -= scrolls ? 1 : 0;
}

// Works in passes. The first gives a rect to each child that has its own placement and gathers the
// others in `flowed`, as indices into `placements`. The next ones empty or place that list: a
// column or row, then a button's icons, then a grid. Only then are the children placed, with their
// final rects and scales.
void CanvasLayout::lay_out_children(const GameObject& parent, const ScreenRect& area, float scale) {
    const auto& canvas = *canvas_;
    std::vector<Placement> placements;
    std::vector<std::size_t> flowed;
    const glm::vec2 middle = centre_of(area);
    const Rect* list = parent.get_component<Rect>();
    const bool lists = list && !list->flow.empty();
    for (const auto& child : parent.children()) {
        if (!canvas.contains(child.get())) continue;
        Placement p;
        p.object = child.get();
        const Transform& t = child->transform();
        // A child with logic of its own and no rect keeps these defaults, so moving or scaling it
        // does not shift its elements.
        glm::vec2 offset{0.0f};
        float own_scale = 1.0f;
        const Rect* rect = child->get_component<Rect>();
        if (uses_offset(*child) || rect) {
            offset = glm::vec2(t.local_position.x, -t.local_position.y) * scale;
            own_scale = t.local_scale.x;
        }
        p.scale = scale * own_scale;
        // In a list the order decides the place: the child's position is ignored, while its scale
        // still counts in its size.
        if (lists) {
            p.size = own_size(*child, area, p.scale);
            p.flowed = true;
            flowed.push_back(placements.size());
        } else if (rect) {
            // Takes the parent's scale and the child's own scale apart, since the offsets follow
            // only the first; passing p.scale would apply the child's scale twice.
            p.rect = rect_in(*child, *rect, area, scale, own_scale, offset);
        } else if (!is_leaf(*child, canvas)) {
            // A panel or group without a rect covers its parent's area, times its own scale.
            p.rect = centred(middle + offset, glm::vec2(area.width, area.height) * own_scale);
        } else {
            p.size = leaf_size(*child, p.scale);
            // A position of exactly zero means the leaf was not placed by hand, so it joins the
            // flow.
            if (offset != glm::vec2(0.0f)) {
                p.rect = centred(middle + offset, p.size);
            } else {
                p.flowed = true;
                flowed.push_back(placements.size());
            }
        }
        placements.push_back(p);
    }

    // Any flow other than "grid" or "column" is laid out as a row.
    if (lists && list->flow != "grid") {
        // A column or a row, centred in the rect, each in its own size.
        const bool column = list->flow == "column";
        const float gap = list->spacing * scale;
        float total = 0.0f;
        for (std::size_t i : flowed)
            total += (column ? placements[i].size.y : placements[i].size.x);
        // The max keeps an empty list from wrapping the unsigned count below zero.
        total += gap * static_cast<float>(std::max<std::size_t>(flowed.size(), 1) - 1);
        // Two items 40 and 60 high with a gap of 12 take 112; around a middle of 200 they start at
        // 144, with centres at 164 and 226.
        float along = column ? middle.y - total * 0.5f : middle.x - total * 0.5f;
        for (std::size_t i : flowed) {
            Placement& p = placements[i];
            const glm::vec2 at = column ? glm::vec2(middle.x, along + p.size.y * 0.5f)
                                        : glm::vec2(along + p.size.x * 0.5f, middle.y);
            p.rect = centred(at, p.size);
            along += (column ? p.size.y : p.size.x) + gap;
        }
        // These are done; left in the list, the grid pass would place them again.
        flowed.clear();
    }

    if (parent.get_component<Button>()) {
        // Pictures on a button are icons along its right edge, the label keeps the middle.
        const float icon = area.height * 0.7f;
        // The margin at the right equals the one above and below the icon: a button 60 high gets
        // icons of 42, set 9 in from the edge.
        float right = area.x + area.width - (area.height - icon) * 0.5f;
        std::erase_if(flowed, [&](std::size_t i) {
            Placement& p = placements[i];
            if (p.object->get_component<Text>() || p.object->get_component<widgets::Label>())
                return false;
            p.rect = {right - icon, area.y + (area.height - icon) * 0.5f, icon, icon};
            // What lies below the picture shrinks with it: 96 high drawn at 42 multiplies the
            // scale by 0.4375. The max avoids dividing by a zero height.
            p.scale *= icon / std::max(p.size.y, 1.0f);
            right -= icon + grid_gap * scale;
            return true;
        });
    }

    if (!flowed.empty()) {
        const float gap = (lists ? list->spacing : grid_gap) * scale;
        glm::vec2 cell{0.0f};
        // The cells share one size, the largest width and the largest height found, which need not
        // come from the same child.
        for (std::size_t i : flowed) cell = glm::max(cell, placements[i].size);
        const auto n = static_cast<int>(flowed.size());
        const int max_rows =
            std::max(1, static_cast<int>(std::floor((area.height + gap) / (cell.y + gap))));
        // Without a column count, as many rows as fit decide it. With a height of 300, cells 60
        // high and a gap of 12, 4 rows fit, so 10 children make 3 columns and 4 rows.
        const int cols = lists && list->columns > 0 ? std::min(n, list->columns)
                                                    : std::max(1, (n + max_rows - 1) / max_rows);
        const int rows = (n + cols - 1) / cols;
        const glm::vec2 block{cols * (cell.x + gap) - gap, rows * (cell.y + gap) - gap};
        // A grid that does not fit is shrunk as a whole.
        const float fit = std::min(
            {1.0f, area.width / std::max(block.x, 1.0f), area.height / std::max(block.y, 1.0f)});
        const glm::vec2 step = (cell + gap) * fit;
        // The centre of the first cell, not its corner, because the children are centred in their
        // cells.
        const glm::vec2 origin = middle - block * fit * 0.5f + cell * fit * 0.5f;
        for (int k = 0; k < n; ++k) {
            Placement& p = placements[flowed[static_cast<std::size_t>(k)]];
            const glm::vec2 at = origin + glm::vec2(static_cast<float>(k % cols) * step.x,
                                                    static_cast<float>(k / cols) * step.y);
            p.rect = centred(at, p.size * fit);
            // Fonts and nested elements must shrink by the same factor as the rect, or they would
            // spill out of it.
            p.scale *= fit;
        }
    }

    // Goes by child order, not by the order in which rects were found, so a later sibling stays on
    // top for hit.
    for (const Placement& p : placements) {
        place(*p.object, p.rect, p.scale, is_leaf(*p.object, canvas));
    }
}

// The order of the tests matters: a button whose image has a known sprite size takes the picture's
// size, and button_size only serves the others. An element with nothing but a rect comes out as
// zero.
glm::vec2 CanvasLayout::leaf_size(const GameObject& object, float scale) const {
    if (const auto* sprite = object.get_component<widgets::Sprite>())
        return glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height)) *
               scale;
    const Image* image = object.get_component<Image>();
    if (image && !image->sprite.empty()) {
        // A size that is not known falls through to the tests below, and for a plain image ends at
        // sprite_size.
        if (auto size = sprite_size_(image->sprite.name)) return *size * scale;
    }
    if (object.get_component<Button>()) return button_size * scale;
    if (object.get_component<Slider>() || object.get_component<widgets::WidgetSlider>())
        return slider_size * scale;
    if (object.get_component<widgets::ProgressBar>()) return progress_size * scale;
    if (const auto* label = object.get_component<widgets::Label>()) {
        // Words are measured at the whole pixel size they are drawn at, so only the padding is
        // scaled afterwards. Font size 14 at scale 1.5 gives 21.
        const int pixels = std::max(1, static_cast<int>(std::lround(label->font_size * scale)));
        return measure_(label->text, pixels) + text_padding * scale;
    }
    if (const Text* text = object.get_component<Text>()) {
        const int pixels = std::max(1, static_cast<int>(std::lround(text->font_size * scale)));
        return measure_(text->text, pixels) + text_padding * scale;
    }
    if (image) return (image->sprite.empty() ? image_size : sprite_size) * scale;
    return glm::vec2(0.0f);
}

ScreenRect CanvasLayout::rect_in(const GameObject& object, const Rect& rect, const ScreenRect& area,
                                 float scale, float own_scale, glm::vec2 offset) const {
    const glm::vec2 origin{area.x, area.y};
    const glm::vec2 extent{area.width, area.height};
    const glm::vec2 lo = origin + rect.anchor_min * extent;
    const glm::vec2 hi = origin + rect.anchor_max * extent;
    // An area 400 wide at x 100, anchored from 0 to 1 with a size of -40 and a pivot of 0.5, gives
    // a width of 360; the pivot lies at 300, so the left edge is at 120.
    const glm::vec2 size = own_size(object, area, scale) * own_scale;
    const glm::vec2 at = lo + (hi - lo) * rect.pivot + rect.offset * scale + offset;
    return {at.x - size.x * rect.pivot.x, at.y - size.y * rect.pivot.y, size.x, size.y};
}

glm::vec2 CanvasLayout::own_size(const GameObject& object, const ScreenRect& area,
                                 float scale) const {
    const Rect* rect = object.get_component<Rect>();
    if (!rect) return leaf_size(object, scale);
    const glm::vec2 span =
        (rect->anchor_max - rect->anchor_min) * glm::vec2(area.width, area.height);
    glm::vec2 size = span + rect->size * scale;
    // No span and no size: a leaf's own size, a panel's its parent's.
    const glm::vec2 natural =
        is_leaf(object, *canvas_) ? leaf_size(object, scale) : glm::vec2(area.width, area.height);
    // Each axis is decided alone: a text given a width but no height keeps that width and takes
    // its measured height.
    for (int axis = 0; axis < 2; ++axis) {
        if (span[axis] == 0.0f && rect->size[axis] == 0.0f) size[axis] = natural[axis];
    }
    return size;
}

void CanvasLayout::place_text(CanvasElement& e) const {
    glm::vec2 align{0.5f};
    int font_size = 0;
    // When an object has both, the Text is used and the Label ignored.
    if (e.text) {
        e.words = &e.text->text;
        font_size = e.text->font_size;
        align = e.text->align;
    } else if (e.label) {
        e.words = &e.label->text;
        font_size = e.label->font_size;
        align = e.label->align;
    } else {
        return;
    }
    e.text_pixels =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(font_size) * e.scale)));
    // Centred words need no margin. Any other alignment narrows the space on both sides, so words
    // at the left or right stay clear of the edge.
    const float inset = align.x == 0.5f ? 0.0f : text_inset * e.scale;
    const ScreenRect inner{e.rect.x + inset, e.rect.y, std::max(e.rect.width - 2.0f * inset, 0.0f),
                           e.rect.height};
    e.lines.clear();
    glm::vec2 size{0.0f};
    if (!e.words->empty()) {
        // Words placed by a rect wrap at spaces onto as many lines as they need.
        const glm::vec2 whole = measure_(*e.words, e.text_pixels);
        if (e.placed && whole.x > inner.width) {
            std::string line;
            std::size_t at = 0;
            // The `<=` lets the last word through; after it, `at` is one past the length and the
            // loop ends. substr accepts a start equal to the length, so a trailing space is no
            // problem.
            while (at <= e.words->size()) {
                std::size_t end = e.words->find(' ', at);
                if (end == std::string::npos) end = e.words->size();
                const std::string word = e.words->substr(at, end - at);
                const std::string longer = line.empty() ? word : line + " " + word;
                // A line is broken only when it already holds something, so a single word wider
                // than the rect gets a line of its own and is not split.
                if (!line.empty() && measure_(longer, e.text_pixels).x > inner.width) {
                    e.lines.push_back(line);
                    line = word;
                } else {
                    line = longer;
                }
                at = end + 1;
            }
            if (!line.empty()) e.lines.push_back(line);
        } else {
            e.lines.push_back(*e.words);
        }
        for (const std::string& line : e.lines) {
            const glm::vec2 extent = measure_(line, e.text_pixels);
            // The block is as wide as its widest line and as high as all lines together.
            size = {std::max(size.x, extent.x), size.y + extent.y};
        }
    }
    // Rounded to whole pixels, so that the text does not start between two of them.
    e.text_box = {std::round(inner.x + (inner.width - size.x) * align.x),
                  std::round(inner.y + (inner.height - size.y) * align.y), size.x, size.y};
}

const CanvasElement* CanvasLayout::hit(float x, float y) const {
    auto contains = [&](const ScreenRect& r) {
        // The right and bottom edges are left out, so a point on the border of two touching rects
        // belongs to one of them.
        return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
    };
    // From the back, the element drawn last is tested first. A modal's own children come later in
    // the list than the modal, so they are still reached before it ends the search.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        // An open modal panel is above everything drawn before it.
        if (it->modal) return nullptr;
        if (!contains(it->rect)) continue;
        // A picture faded out to nothing (a backdrop before its panel opens) lets clicks through.
        const bool drawn =
            (it->image && it->image->is_active_and_enabled() && it->image->color.a > 0.0f) ||
            it->button || it->slider || it->widget_slider;
        // A disabled button or slider still counts as drawn, so it covers what lies beneath it.
        if (!drawn) continue;
        // What lies on a button (its label, an icon) passes the click to it.
        for (const GameObject* o = it->object; o; o = o->parent()) {
            for (const CanvasElement& e : elements_) {
                // The ancestor must contain the point too: a label hanging over the edge of its
                // button does not click it from out there.
                if (e.object != o || !contains(e.rect)) continue;
                if (e.button && e.button->is_active_and_enabled() && e.button->interactable)
                    return &e;
                if (e.slider && e.slider->is_active_and_enabled() && e.slider->interactable)
                    return &e;
                if (e.widget_slider && e.widget_slider->is_active_and_enabled()) return &e;
            }
        }
        // The topmost drawn element settles the click: if neither it nor an ancestor takes it,
        // nothing underneath does.
        return nullptr;
    }
    return nullptr;
}

const CanvasElement* CanvasLayout::find(std::string_view name_or_path) const {
    // A slash makes it a full path, otherwise the plain name is compared. Where several elements
    // share a name, the one drawn first is returned; objects that build left out are not found.
    const bool path = name_or_path.find('/') != std::string_view::npos;
    for (const CanvasElement& e : elements_) {
        if (path ? e.object->path() == name_or_path : e.object->name() == name_or_path) return &e;
    }
    return nullptr;
}

}  // namespace lf
