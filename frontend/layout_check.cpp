/*
 * Walks a laid-out canvas in element order and returns faults in plain words, each tied to an
 * object path. One pass finds the last active modal, a second judges each element from there on
 * and gathers those with visible words, and the gathered words are then compared pairwise. Element
 * order stands for drawing order: it decides what a modal hides and what a later panel covers. The
 * rectangle helpers share one tolerance, so rounding alone raises no fault.
 */
#include "frontend/layout_check.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "kits/widgets/controls.h"
#include "kits/widgets/display.h"

namespace lf {

namespace {

constexpr float slack = 1.0f;  // pixels of rounding

// Sharing an edge, or overlapping by no more than the slack, does not count: a rect from x 0 to
// 100 and one starting at 99 are apart, since 100 > 99 + 1 is false.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x + a.width > b.x + slack && b.x + b.width > a.x + slack &&
           a.y + a.height > b.y + slack && b.y + b.height > a.y + slack;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Fully transparent or disabled words count as absent. An element with words but no text must have
// a label, because the last line reads it unchecked.
bool shows_text(const CanvasElement& e) {
    if (!e.words || e.words->empty()) return false;
    if (e.text) return e.text->is_active_and_enabled() && e.text->color.a > 0.0f;
    return e.label->is_active_and_enabled() && e.label->color.a > 0.0f;
}

// An object counts as under itself, which lets a button's own words serve as its label.
bool under(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

std::string describe(const ScreenRect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height);
}

}  // namespace

std::vector<LayoutProblem> check_layout(
    const CanvasLayout& layout, const std::function<bool(const std::string&)>& has_picture) {
    std::vector<LayoutProblem> problems;
    const auto& all = layout.elements();
    // Stays 0 when no modal is open, so the whole canvas is checked.
    std::size_t first = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].modal && all[i].placed->is_active_and_enabled()) first = i;
    }
    const ScreenRect& screen = layout.screen();
    // Turns screen pixels into reference lines: on a screen twice the reference height, 30-pixel
    // text counts as 15 and is reported.
    const float lines = screen.height / CanvasLayout::reference_height;
    std::vector<const CanvasElement*> texts;
    for (std::size_t i = first; i < all.size(); ++i) {
        const CanvasElement& e = all[i];
        // Wholly off the screen (a panel slid away, a hidden icon) is not shown at all.
        if (!overlap(e.rect, screen)) continue;
        const std::string path = e.object->path();
        if (shows_text(e)) {
            texts.push_back(&e);
            if (!inside(e.text_box, e.rect))
                problems.push_back({path, "its words \"" + *e.words + "\" (" +
                                              describe(e.text_box) + ") do not fit its rect (" +
                                              describe(e.rect) + ")"});
            const float height = static_cast<float>(e.text_pixels) / lines;
            // Half a pixel of leeway: 17.5 passes, while 17.4 is reported and printed as 17.
            if (height < smallest_text - 0.5f)
                problems.push_back({path, "its words \"" + *e.words + "\" are " +
                                              std::to_string(static_cast<int>(height)) +
                                              " px high at 720 lines, under 18"});
        }
        const bool image = e.image && e.image->is_active_and_enabled() && e.image->color.a > 0.0f;
        const bool drawn = image || (e.button && e.button->is_active_and_enabled()) ||
                           (e.slider && e.slider->is_active_and_enabled()) ||
                           (e.sprite && e.sprite->is_active_and_enabled()) ||
                           (e.progress && e.progress->is_active_and_enabled()) ||
                           (e.widget_slider && e.widget_slider->is_active_and_enabled()) ||
                           shows_text(e);
        if (drawn && !inside(e.rect, screen))
            problems.push_back({path, "lies outside the screen (" + describe(e.rect) + ")"});
        if (e.button && e.button->is_active_and_enabled()) {
            bool says = false;
            // The search starts at the button itself and looks at later elements only, so it
            // counts on children following their parent in the list. The button's own image does
            // not count here; the shape test below decides about it.
            for (std::size_t j = i; j < all.size() && !says; ++j) {
                const CanvasElement& o = all[j];
                if (!under(o.object, e.object)) continue;
                says = shows_text(o) ||
                       (o.image && o.image->is_active_and_enabled() &&
                        has_picture(o.image->sprite.name) && o.object != e.object) ||
                       (o.sprite && o.sprite->is_active_and_enabled() &&
                        has_picture(o.sprite->sprite.name));
            }
            // A button whose own picture is an icon (squarish) says what it does.
            if (!says && e.image && has_picture(e.image->sprite.name) &&
                e.rect.width <= 2.0f * e.rect.height)
                says = true;
            if (!says) problems.push_back({path, "a button with neither a label nor an icon"});
        }
    }
    // Words that a panel drawn later covers whole are hidden, not overlapped; words under a
    // button are a fault (the button takes their place).
    const auto covered = [&](const CanvasElement* text) {
        // Elements are matched by address, so `text` must point into the same list that is walked
        // here. What can hide it is an opaque, active image after it that is not a button, a leaf
        // or one of its own ancestors.
        bool after = false;
        for (const CanvasElement& e : all) {
            if (&e == text) {
                after = true;
                continue;
            }
            if (!after || e.leaf || e.button || !e.image || !e.image->is_active_and_enabled() ||
                e.image->color.a < 1.0f)
                continue;
            if (under(text->object, e.object)) continue;
            if (inside(text->text_box, e.rect)) return true;
        }
        return false;
    };
    // Must come before the pairwise check, or words hidden behind a panel would be reported as
    // lying over the panel's own words.
    std::erase_if(texts, covered);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (overlap(texts[i]->text_box, texts[j]->text_box))
                problems.push_back({texts[i]->object->path(),
                                    "its words \"" + *texts[i]->words + "\" lie over \"" +
                                        *texts[j]->words + "\" of " + texts[j]->object->path()});
        }
    }
    return problems;
}

}  // namespace lf
