// Console: the debug console (F1): the log's lines as they come, the newest at the bottom,
// errors in red, over the top half of the window.
#pragma once

#include <deque>

#include "engine/core/log.h"
#include "frontend/painter.h"
#include "frontend/text_cache.h"

namespace lf {

class Console {
  public:
    static constexpr std::size_t kept_lines = 200;

    void add(const LogLine& line);
    void toggle() { open_ = !open_; }
    bool open() const { return open_; }
    const std::deque<LogLine>& lines() const { return lines_; }

    void draw(Painter& painter, TextCache& text, glm::ivec2 size) const;

  private:
    std::deque<LogLine> lines_;
    bool open_ = false;
};

}  // namespace lf
