// Log: the debug log that game code writes fixed texts to, with pluggable sinks.
// Tests attach a capture sink and read the lines back; headless runs may echo to a stream.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

enum class LogLevel { debug, error };

struct LogLine {
    LogLevel level = LogLevel::debug;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    void debug(std::string_view text) { write(LogLevel::debug, text); }
    void error(std::string_view text) { write(LogLevel::error, text); }

    // Every line since the log was created, in order; the capture that tests read.
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

    // Extra sinks (console echo, the window's debug console).
    void add_sink(Sink sink) { sinks_.push_back(std::move(sink)); }

  private:
    void write(LogLevel level, std::string_view text);

    std::vector<LogLine> lines_;
    std::vector<Sink> sinks_;
};

}  // namespace lf
