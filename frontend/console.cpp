/*
 * Keeps a bounded list of log lines and, while open, draws them upwards from the middle of the
 * window until the space runs out.
 */
#include "frontend/console.h"

#include <algorithm>

#include "frontend/canvas_view.h"

namespace lf {

void Console::add(const LogLine& line) {
    lines_.push_back(line);
    if (lines_.size() > kept_lines) lines_.pop_front();
}

void Console::draw(Painter& painter, TextCache& text, glm::ivec2 size) const {
    if (!open_) return;
    const float height = static_cast<float>(size.y) * 0.5f;
    painter.rect({0.0f, 0.0f, static_cast<float>(size.x), height}, {0.0f, 0.0f, 0.0f, 0.8f});
    const int pixels = std::max(10, size.y / 48);
    const float line_height = static_cast<float>(pixels) * 1.3f;
    float y = height - line_height;
    for (auto it = lines_.rbegin(); it != lines_.rend() && y >= 0.0f; ++it, y -= line_height) {
        const Color color = it->level == LogLevel::error ? Color{1.0f, 0.45f, 0.4f, 1.0f}
                                                         : Color{0.85f, 0.9f, 0.85f, 1.0f};
        const TextCache::Entry* entry = text.get(it->text, pixels);
        if (!entry) continue;
        painter.image({8.0f, y, entry->size.x, entry->size.y}, entry->texture.id(), color);
    }
}

}  // namespace lf
