/*
 * Stores each line, then passes it to the sinks in the order they were added; contains() compares
 * whole texts.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace lf {

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text == text; });
}

void Log::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    for (const auto& sink : sinks_) sink(lines_.back());
}

}  // namespace lf
