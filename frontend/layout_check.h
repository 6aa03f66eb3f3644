// LayoutCheck: what a person would call a broken screen, found from the layout and the font
// metrics alone (no pixels): texts on top of each other (a text a panel drawn later covers
// whole is hidden, not overlapped), words that do not fit their rect or
// are too small to read, a button that shows neither words nor a picture, and what is drawn
// partly outside the screen (wholly outside is not shown). Only what is drawn above the last open
// modal panel counts: the dimmed screen below it was checked in its own state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/canvas_layout.h"

namespace lf {

struct LayoutProblem {
    std::string path;  // the object's path in its scene
    std::string rule;  // what it breaks, in words
};

// Texts are read at 720 lines: a size under this many pixels there is too small.
inline constexpr float smallest_text = 18.0f;

// `has_picture` says whether a sprite name has a picture to draw.
std::vector<LayoutProblem> check_layout(const CanvasLayout& layout,
                                        const std::function<bool(const std::string&)>& has_picture);

}  // namespace lf
