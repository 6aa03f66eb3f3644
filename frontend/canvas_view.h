// CanvasView: draws the laid-out canvas (images with their sprites, colours and fill amounts,
// texts, buttons and sliders), then the overlay pass's draw list, over the 3D picture.
// An element left in the default white without a picture takes the window's own theme, so a
// scene without art still reads: buttons as slate plates labelled with their object's name
// when nothing on them (no text, no squarish icon) says what they do, panels as dark veils.
#pragma once

#include <vector>

#include "engine/render/overlay.h"
#include "frontend/canvas_layout.h"
#include "frontend/painter.h"
#include "frontend/text_cache.h"
#include "frontend/texture_library.h"

namespace lf {

namespace theme {
inline constexpr Color button{0.18f, 0.29f, 0.45f, 0.95f};
inline constexpr Color button_edge{0.55f, 0.7f, 0.9f, 1.0f};
inline constexpr Color disabled{0.3f, 0.3f, 0.32f, 0.9f};
inline constexpr Color veil{0.04f, 0.06f, 0.09f, 0.78f};
inline constexpr Color backdrop{0.0f, 0.0f, 0.0f, 0.6f};  // behind a modal panel
inline constexpr Color plate{0.72f, 0.74f, 0.78f, 1.0f};
inline constexpr Color track{0.0f, 0.0f, 0.0f, 0.4f};
inline constexpr Color label{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace theme

// A text drawn centred in a rectangle, shrunk to fit its width.
void draw_text(Painter& painter, TextCache& text, const std::string& words, int pixels,
               const ScreenRect& rect, const Color& color);

// `hovered`, when it takes clicks, is drawn lit.
void draw_canvas(const CanvasLayout& layout, Painter& painter, TextCache& text,
                 TextureLibrary& textures, const Button* hovered = nullptr);
void draw_overlay(const std::vector<OverlayDraw>& draws, Painter& painter,
                  TextureLibrary& textures);

}  // namespace lf
