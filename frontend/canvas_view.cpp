/*
 * Paints the elements that CanvasLayout has worked out, then the overlay's draw list, as textured
 * or plain rectangles through Painter. draw_canvas walks the elements once in their order, so
 * children cover their parents. Within one element the picture or plate comes first, then a
 * button's edge and name, then sliders, words and the other widgets. Pictures come from
 * TextureLibrary, where a zero texture selects the plain look, and words from TextCache, where a
 * null entry is skipped. Nothing is kept between calls.
 */
#include "frontend/canvas_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "kits/widgets/controls.h"
#include "kits/widgets/display.h"

namespace lf {

namespace {

constexpr Color default_color{};

// Looks through the whole layout for active, non-empty words and climbs from each through its
// parents. The climb starts at the element itself, so words on the button's own object count as
// well as words deep below it.
bool has_label(const CanvasElement& button, const CanvasLayout& layout) {
    for (const CanvasElement& e : layout.elements()) {
        const bool text = e.text && !e.text->text.empty() && e.text->is_active_and_enabled();
        const bool label = e.label && !e.label->text.empty() && e.label->is_active_and_enabled();
        if (!text && !label) continue;
        for (const GameObject* o = e.object; o; o = o->parent()) {
            if (o == button.object) return true;
        }
    }
    return false;
}

Color darker(Color c) {
    c.r *= 0.45f;
    c.g *= 0.45f;
    c.b *= 0.45f;
    c.a *= 0.9f;
    return c;
}

Color times(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Lifts a colour towards white for the hover look; the painter's shader multiplies, so a factor
// above one brightens a picture as well as a flat plate.
Color lit(Color c) {
    constexpr float lift = 1.35f;
    c.r *= lift;
    c.g *= lift;
    c.b *= lift;
    return c;
}

void draw_image(const CanvasElement& e, Painter& painter, TextureLibrary& textures, bool hovered) {
    const Image& image = *e.image;
    // A button that takes no click shows its picture for that (a chosen tab), or its own dimmed
    // (a locked day, or a locked level whose button is switched off).
    const bool idle = e.button && (!e.button->interactable || !e.button->enabled());
    // When the button names a picture for the idle state, that picture is drawn in the image's own
    // colour instead of being darkened.
    const bool own_idle = idle && !e.button->disabled_sprite.empty();
    const GLuint texture =
        textures.get(own_idle ? e.button->disabled_sprite.name : image.sprite.name);
    Color color = image.color;
    // Darkened rather than faded, so a locked plate does not show the busy 3D view through it.
    if (texture && idle && !own_idle) color = darker(color);
    // darker() runs only with a texture, so without one this still compares the image's own
    // colour. A tint set in the scene is kept; the plain default gives way to the theme.
    if (!texture && color == default_color) {
        color = e.button ? (e.button->interactable ? theme::button : theme::disabled)
                : e.leaf ? theme::plate
                         : theme::veil;
    }
    if (hovered) color = lit(color);
    // A partly filled picture is cropped, not squeezed: at a fill of 0.25 a rect 200 pixels wide
    // draws 50 pixels with u from 0 to 0.25, over a track of the full width.
    const float fill = image.fill_amount();
    if (fill < 1.0f) painter.rect(e.rect, theme::track);
    ScreenRect filled = e.rect;
    filled.width *= fill;
    painter.image(filled, texture, color, UvRect{0.0f, 0.0f, fill, 1.0f});
}

// Takes t as a fraction from 0 to 1. For a rect 40 high at y 100 the track runs from 114 to 126.
// The knob is a square of the full height centred on t, so at 0 it reaches 20 pixels left of the
// rect.
void draw_slider(const ScreenRect& r, float t, Painter& painter) {
    const ScreenRect track{r.x, r.y + r.height * 0.35f, r.width, r.height * 0.3f};
    painter.rect(track, theme::track);
    painter.rect({track.x, track.y, track.width * t, track.height}, theme::button_edge);
    painter.rect({r.x + t * r.width - r.height * 0.5f, r.y, r.height, r.height}, theme::plate);
}

// The element's lines in its text box, each aligned as the whole is.
void draw_lines(const CanvasElement& e, float align, const Color& color, Painter& painter,
                TextCache& text) {
    float y = e.text_box.y;
    for (const std::string& line : e.lines) {
        const TextCache::Entry* entry = text.get(line, e.text_pixels);
        if (!entry) continue;
        const float x = e.text_box.x + (e.text_box.width - entry->size.x) * align;
        painter.image({std::round(x), std::round(y), entry->size.x, entry->size.y},
                      entry->texture.id(), color);
        y += entry->size.y;
    }
}

}  // namespace

void draw_text(Painter& painter, TextCache& text, const std::string& words, int pixels,
               const ScreenRect& rect, const Color& color) {
    const TextCache::Entry* entry = text.get(words, pixels);
    if (!entry) return;
    glm::vec2 size = entry->size;
    // Both sides shrink by the same factor to keep the letters' shape: a 300 x 30 text in a rect
    // 150 wide becomes 150 x 15. A rect without width leaves the size as it is.
    if (size.x > rect.width && rect.width > 0.0f) size *= rect.width / size.x;
    const ScreenRect at{std::round(rect.x + (rect.width - size.x) * 0.5f),
                        std::round(rect.y + (rect.height - size.y) * 0.5f), size.x, size.y};
    painter.image(at, entry->texture.id(), color);
}

void draw_canvas(const CanvasLayout& layout, Painter& painter, TextCache& text,
                 TextureLibrary& textures, const Button* hovered) {
    for (const CanvasElement& e : layout.elements()) {
        const bool over = e.button && e.button == hovered && e.button->interactable;
        // Two reference units wide, but at least one pixel, so the edge does not vanish in a small
        // window.
        const float edge = std::max(1.0f, 2.0f * e.scale);
        // Comes before the panel's own picture, so it dims what was drawn earlier and leaves the
        // panel and its children bright. A modal element must have `placed` set.
        if (e.modal && e.placed->is_active_and_enabled())
            painter.rect(layout.screen(), theme::backdrop);
        if (e.image && e.image->is_active_and_enabled()) {
            draw_image(e, painter, textures, over);
        } else if (e.button && e.button->is_active_and_enabled()) {
            const Color plate = e.button->interactable ? theme::button : theme::disabled;
            painter.rect(e.rect, over ? lit(plate) : plate);
        }
        if (e.button && e.button->is_active_and_enabled()) {
            // A plain plate gets an edge; a picture has its own.
            const bool textured = e.image && textures.get(e.image->sprite.name);
            if (e.button->interactable && !textured)
                painter.frame(e.rect, theme::button_edge, edge);
            // An icon (a squarish picture) says what it does itself; a plate gets its name.
            const bool icon = e.image && textures.get(e.image->sprite.name) &&
                              e.rect.width <= 2.0f * e.rect.height;
            // A 60 x 40 picture counts as an icon; a 200 x 40 one does not, as 200 is more than
            // 80. has_label walks the whole layout, so it is asked last.
            if (!icon && !has_label(e, layout)) {
                const int pixels = static_cast<int>(std::lround(24.0f * e.scale));
                draw_text(painter, text, e.object->name(), pixels, e.rect,
                          e.button->interactable ? theme::label : times(theme::label, 0.5f));
            }
        }
        if (e.slider && e.slider->is_active_and_enabled()) {
            const Slider& s = *e.slider;
            const float span = s.max_value - s.min_value;
            // An empty range would divide by zero, so it reads as 0. From 10 to 20, a value of 15
            // gives 0.5, and values outside stop at the ends.
            const float t =
                span != 0.0f ? std::clamp((s.value - s.min_value) / span, 0.0f, 1.0f) : 0.0f;
            const ScreenRect track{e.rect.x, e.rect.y + e.rect.height * 0.35f, e.rect.width,
                                   e.rect.height * 0.3f};
            painter.rect(track, theme::track);
            painter.rect({track.x, track.y, track.width * t, track.height}, theme::button_edge);
            const float knob = e.rect.height;
            painter.rect({e.rect.x + t * e.rect.width - knob * 0.5f, e.rect.y, knob, knob},
                         theme::plate);
        }
        if (e.text && e.text->is_active_and_enabled()) {
            // A button that takes no click dims its words with its plate, unless it has a
            // picture of its own for that (a chosen tab reads as bright as ever).
            const bool idle = e.button && e.button->game_object().active_in_hierarchy() &&
                              (!e.button->interactable || !e.button->enabled()) &&
                              e.button->disabled_sprite.empty();
            draw_lines(e, e.text->align.x, idle ? times(e.text->color, 0.55f) : e.text->color,
                       painter, text);
        }
        if (e.sprite && e.sprite->is_active_and_enabled()) {
            painter.image(e.rect, textures.get(e.sprite->sprite.name), e.sprite->color);
        }
        if (e.progress && e.progress->is_active_and_enabled()) {
            painter.rect(e.rect, theme::track);
            painter.rect({e.rect.x, e.rect.y, e.rect.width * e.progress->value(), e.rect.height},
                         e.progress->color);
        }
        if (e.widget_slider && e.widget_slider->is_active_and_enabled()) {
            draw_slider(e.rect, e.widget_slider->value(), painter);
        }
        if (e.label && e.label->is_active_and_enabled()) {
            draw_lines(e, e.label->align.x, e.label->color, painter, text);
        }
    }
}

void draw_overlay(const std::vector<OverlayDraw>& draws, Painter& painter,
                  TextureLibrary& textures) {
    for (const OverlayDraw& d : draws) {
        const GLuint texture = textures.get(d.texture);
        Color color = d.material ? d.material->color : Color{};
        if (!texture && color == default_color) color = theme::veil;
        // The material's offset and scale pick the part of the texture: an offset of 0.5 with a
        // scale of 2 runs from 0.5 to 2.5.
        UvRect uv;
        if (d.material) {
            uv.u0 = d.material->main_texture_offset.x;
            uv.v0 = d.material->main_texture_offset.y;
            uv.u1 = uv.u0 + d.material->main_texture_scale.x;
            uv.v1 = uv.v0 + d.material->main_texture_scale.y;
        }
        painter.image(d.rect, texture, color, uv);
    }
}

}  // namespace lf
