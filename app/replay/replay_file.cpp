/*
 * Reads and writes recorded sessions as line-based text: a magic line, header items, then frames
 * up to an "end" line. ReplayWriter streams frames as they come and folds runs of empty ones into
 * a count; parse_replay() unfolds them again. Frame lengths are written as changes, so writer and
 * reader each carry the current length from line to line. Line splits one line into items for the
 * reader, and frame_items() is its counterpart for the writer: a new kind of input needs both
 * sides. Malformed input ends in a ReplayError that names the file and, past the first line, the
 * line number.
 */
#include "app/replay/replay_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lf {

namespace {

// Compared with the whole first line, so a file with another number after the name is refused.
constexpr const char* magic = "lastfuse-replay 1";

// 17 significant digits are enough for a double to read back to the same bits, which frame times
// need if playback is to match: 0.1 is written as 0.10000000000000001.
std::string exact(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

// A float needs 9 digits for the same: 0.1f is written as 0.100000001.
std::string exact(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

// No space after the comma, because Line::pair() reads both numbers as one word.
std::string pair(glm::vec2 xy) {
    return exact(xy.x) + "," + exact(xy.y);
}

// JSON escapes a newline as \n, so a text with several lines still fits on one line of the file.
std::string quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

// Reads one line's items: bare words and JSON strings.
class Line {
  public:
    Line(std::string_view text, const std::string& where) : text_(text), where_(where) {}

    // Trailing spaces do not count as another item.
    bool done() {
        skip_spaces();
        return at_ >= text_.size();
    }
    std::string word() {
        skip_spaces();
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != ' ') ++at_;
        // Callers may therefore rely on a word having at least one character.
        if (from == at_) fail("expected a word");
        return std::string(text_.substr(from, at_ - from));
    }
    std::string text() {
        skip_spaces();
        if (at_ >= text_.size() || text_[at_] != '"') fail("expected a quoted text");
        // Looks for the closing quote. A backslash skips two characters, so the quote in "a\"b"
        // does not end the text; a backslash at the end of the line pushes `end` past it, which
        // the test below catches.
        std::size_t end = at_ + 1;
        while (end < text_.size() && text_[end] != '"') end += text_[end] == '\\' ? 2 : 1;
        if (end >= text_.size()) fail("a quoted text runs to the end of the line");
        try {
            // The slice keeps both quotes, so the JSON parser undoes the escapes that quoted() put
            // in.
            std::string value =
                nlohmann::json::parse(text_.substr(at_, end + 1 - at_)).get<std::string>();
            at_ = end + 1;
            return value;
        } catch (const nlohmann::json::exception&) {
            fail("a quoted text that does not read");
        }
    }
    // For an item that runs to the end of the line, such as the settings JSON, which may contain
    // spaces.
    std::string rest() {
        skip_spaces();
        std::string all(text_.substr(at_));
        at_ = text_.size();
        return all;
    }
    template <class T>
    T number() {
        const std::string w = word();
        T value{};
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        // The whole word has to be the number: "12x" is refused, and so is a value too large for
        // T.
        if (error != std::errc() || end != w.data() + w.size()) fail("expected a number, got " + w);
        return value;
    }
    glm::vec2 pair() {
        const std::string w = word();
        const std::size_t comma = w.find(',');
        float x = 0.0f;
        float y = 0.0f;
        // Without a comma `mid` is the end of the word and the second result is made an error by
        // hand, so "3" fails as "3," does. "0.5,-1" gives x 0.5 and y -1.
        const char* mid = w.data() + (comma == std::string::npos ? w.size() : comma);
        const auto a = std::from_chars(w.data(), mid, x);
        const auto b = comma == std::string::npos
                           ? std::from_chars_result{mid, std::errc::invalid_argument}
                           : std::from_chars(mid + 1, w.data() + w.size(), y);
        if (a.ec != std::errc() || a.ptr != mid || b.ec != std::errc() ||
            b.ptr != w.data() + w.size())
            fail("expected X,Y, got " + w);
        return {x, y};
    }
    // Marked noreturn, so that functions returning a value can end in it.
    [[noreturn]] void fail(const std::string& what) const {
        throw ReplayError(where_ + ": " + what);
    }

  private:
    void skip_spaces() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }

    std::string_view text_;
    std::string where_;
    std::size_t at_ = 0;
};

Key key_named(Line& line, const std::string& name) {
    if (auto key = key_from_name(name)) return *key;
    line.fail("no key named " + name);
}

// Adds the items of one line to `frame` in the order they stand, which is the order they are fed
// in on playback. Unknown items fail instead of being skipped, as a dropped input would change the
// rest of the session.
void read_frame(Line& line, ReplayFrame& frame) {
    while (!line.done()) {
        const std::string item = line.word();
        // A lone dot is the written form of a frame with nothing fed.
        if (item == ".") continue;
        // The sign is glued to the key's name, "+" for press and "-" for release; the rest of the
        // word is the name.
        if (item[0] == '+' || item[0] == '-') {
            frame.fed.push_back(
                FedInput::of_key(item[0] == '+' ? FedInput::Kind::press : FedInput::Kind::release,
                                 key_named(line, item.substr(1))));
        } else if (item == "fire1" || item == "fire0") {
            frame.fed.push_back(FedInput::of_fire(item == "fire1"));
        } else if (item == "p" || item == "t" || item == "l" || item == "s") {
            const FedInput::Kind kind = item == "p"   ? FedInput::Kind::pointer
                                        : item == "t" ? FedInput::Kind::tap
                                        : item == "l" ? FedInput::Kind::look
                                                      : FedInput::Kind::screen;
            frame.fed.push_back(FedInput::at(kind, line.pair()));
        } else if (item == "c") {
            // Text and position are read in separate statements because they must leave the line
            // in this order, and the evaluation order of function arguments is not fixed.
            std::string path = line.text();
            const glm::vec2 where = line.pair();
            frame.fed.push_back(FedInput::of_widget(FedInput::Kind::click, std::move(path), where));
        } else if (item == "v") {
            std::string path = line.text();
            const float value = line.number<float>();
            frame.fed.push_back(
                FedInput::of_widget(FedInput::Kind::slide, std::move(path), {}, value));
        } else if (item == "n") {
            frame.notes.push_back(line.text());
        } else if (item == "x") {
            // The step remembers how many inputs came before it on the line. After two inputs it
            // gets 2, the number frame_items() needs to put it back in the same place.
            frame.steps.push_back({frame.fed.size(), line.text()});
        } else {
            line.fail("unknown item " + item);
        }
    }
}

}  // namespace

const char* build_version() {
    // LASTFUSE_VERSION must be a string literal: the two are joined at compile time.
    return "lastfuse " LASTFUSE_VERSION;
}

// Sums up the JSON files of four asset folders in one 16-digit hex number, so that a playback can
// tell whether it runs on the assets of the recording. Other folders and other file types do not
// affect it.
std::string assets_digest(const std::filesystem::path& assets) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "templates", "animators", "config"}) {
        // With error codes, a folder that is missing or cannot be walked adds nothing or less
        // instead of throwing.
        std::error_code error;
        if (!fs::is_directory(assets / folder, error)) continue;
        for (auto it = fs::recursive_directory_iterator(assets / folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file() && it->path().extension() == ".json")
                files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order, while the hash depends on order; sorting makes equal
    // folders give equal digests.
    std::sort(files.begin(), files.end());
    // FNV-1a over each file's path below the folder and its bytes.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            // The cast keeps bytes from 0x80 up from being sign-extended into the high bits of the
            // hash where char is signed.
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    for (const fs::path& file : files) {
        // The path is relative to the assets folder and uses forward slashes, so the digest does
        // not depend on where the folder stands. Renaming a file changes it even if the contents
        // stay.
        mix(file.lexically_relative(assets).generic_string());
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        mix(bytes.str());
    }
    char text[20];
    // Padded with zeros to 16 digits, which fit the buffer along with the closing null.
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// "start" has to come before "frames", which parse_replay() insists on; the items before those two
// could stand in any order.
std::string write_replay_header(const ReplayHeader& h) {
    std::string out = std::string(magic) + "\n";
    out += "version " + quoted(h.version) + "\n";
    out += "assets " + h.assets + "\n";
    out += "seed " + std::to_string(h.seed) + "\n";
    out += "clock " + quoted(h.clock) + "\n";
    out += "settings " + h.settings.dump() + "\n";
    for (const auto& [key, value] : h.save) {
        // The kind is written ahead of the value, because the reader picks its parser by it.
        out += "save " + quoted(key) + " " + std::string(stored_kind_name(value)) + " ";
        if (const auto* text = std::get_if<std::string>(&value)) {
            out += quoted(*text);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += exact(*f);
        } else {
            out += std::to_string(std::get<int>(value));
        }
        out += "\n";
    }
    out += "start " + quoted(h.scene);
    // Mission and level are written as a pair or not at all; the reader takes anything after the
    // scene name as both.
    if (h.mission > 0) out += " " + std::to_string(h.mission) + " " + std::to_string(h.level);
    out += "\nframes\n";
    return out;
}

namespace {

// A frame's items as its line holds them; empty for nothing fed.
std::string frame_items(const ReplayFrame& frame) {
    std::string items;
    auto add = [&items](const std::string& item) {
        if (!items.empty()) items += ' ';
        items += item;
    };
    // Index of the next step to write. It moves forward only, so steps have to be in rising order
    // of `before`.
    std::size_t step = 0;
    // Writes the steps that came when at most `fed` inputs had been given. With two inputs and
    // steps at 0 and 2, the line holds step, input, input, step.
    auto add_steps_before = [&](std::size_t fed) {
        for (; step < frame.steps.size() && frame.steps[step].before <= fed; ++step)
            add("x " + quoted(frame.steps[step].line));
    };
    for (std::size_t i = 0; i < frame.fed.size(); ++i) {
        add_steps_before(i);
        const FedInput& f = frame.fed[i];
        switch (f.kind) {
            case FedInput::Kind::press:
                add("+" + std::string(key_name(f.key)));
                break;
            case FedInput::Kind::release:
                add("-" + std::string(key_name(f.key)));
                break;
            case FedInput::Kind::fire:
                add(f.on ? "fire1" : "fire0");
                break;
            case FedInput::Kind::pointer:
                add("p " + pair(f.xy));
                break;
            case FedInput::Kind::tap:
                add("t " + pair(f.xy));
                break;
            case FedInput::Kind::look:
                add("l " + pair(f.xy));
                break;
            case FedInput::Kind::screen:
                add("s " + pair(f.xy));
                break;
            case FedInput::Kind::click:
                add("c " + quoted(f.path) + " " + pair(f.xy));
                break;
            case FedInput::Kind::slide:
                add("v " + quoted(f.path) + " " + exact(f.value));
                break;
        }
    }
    // Steps that came after the last input, or in a frame without inputs.
    add_steps_before(frame.fed.size());
    // Notes are kept apart from the inputs when read, so their place among them is not recorded;
    // they go last.
    for (const std::string& note : frame.notes) add("n " + quoted(note));
    return items;
}

}  // namespace

// Writes a "step" line just when the frame's length differs from the previous one, so a session at
// a steady rate does not repeat it. A frame without items still needs its dot to be counted.
std::string write_replay_frame(const ReplayFrame& frame, double previous_seconds) {
    std::string out;
    if (frame.seconds != previous_seconds) out += "step " + exact(frame.seconds) + "\n";
    const std::string items = frame_items(frame);
    return out + (items.empty() ? "." : items) + "\n";
}

// Reads a whole replay from `text`; `shown` is the name used in error messages. The flags move one
// way, from header to frames to after to end, and a line out of that order is an error.
Replay parse_replay(const std::string& text, const std::string& shown) {
    Replay replay;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    auto where = [&] { return shown + ":" + std::to_string(number); };
    if (!std::getline(in, raw) || raw != magic) {
        throw ReplayError(shown + ": not a Last Fuse replay (its first line is not \"" +
                          std::string(magic) + "\")");
    }
    ++number;
    bool in_frames = false;
    bool ended = false;
    bool started = false;
    bool after_read = false;
    // Length of the frames ahead of the first "step" line. The writer has to start from the same
    // length, or it would leave out a line that the reader needs.
    double seconds = 1.0 / 60.0;
    while (std::getline(in, raw)) {
        ++number;
        // A new Line for each line read, since it looks into `raw`, which the next getline
        // overwrites.
        Line line(raw, where());
        if (ended) line.fail("something after the end line");
        if (in_frames) {
            if (raw == "end") {
                ended = true;
            } else if (after_read) {
                line.fail("something between the after line and the end line");
            } else if (raw.rfind("after ", 0) == 0) {
                after_read = true;
                line.word();
                read_frame(line, replay.after);
            } else if (raw.rfind("step ", 0) == 0) {
                line.word();
                seconds = line.number<double>();
                // Put as a negated range so that NaN, which fails every comparison, is refused
                // too.
                if (!(seconds > 0.0 && seconds <= 1.0)) line.fail("a frame step out of (0, 1] s");
            } else if (raw.size() > 1 && raw[0] == '.') {
                // ".120" stands for 120 empty frames of the current length. The count is read by a
                // Line of its own, starting behind the dot.
                Line count(std::string_view(raw).substr(1), where());
                const auto n = count.number<std::uint64_t>();
                // A few characters can ask for any number of frames; the limit stops such a count
                // before memory is taken for it.
                if (n > 100'000'000) line.fail("too many empty frames in a row");
                replay.frames.insert(replay.frames.end(), n, ReplayFrame{seconds, {}, {}, {}});
            } else {
                ReplayFrame frame{seconds, {}, {}, {}};
                read_frame(line, frame);
                replay.frames.push_back(std::move(frame));
            }
            // Frame lines end here, so the header parsing below never sees them.
            continue;
        }
        ReplayHeader& h = replay.header;
        const std::string item = line.word();
        if (item == "version") {
            h.version = line.text();
        } else if (item == "assets") {
            h.assets = line.word();
        } else if (item == "seed") {
            h.seed = line.number<std::uint64_t>();
        } else if (item == "clock") {
            h.clock = line.text();
        } else if (item == "settings") {
            try {
                h.settings = nlohmann::json::parse(line.rest());
            } catch (const nlohmann::json::exception&) {
                line.fail("settings that are not JSON");
            }
            if (!h.settings.is_object()) line.fail("settings that are not a JSON object");
        } else if (item == "save") {
            std::string key = line.text();
            const std::string kind = line.word();
            if (kind == "int") {
                h.save.emplace_back(std::move(key), line.number<int>());
            } else if (kind == "float") {
                h.save.emplace_back(std::move(key), line.number<float>());
            } else if (kind == "text") {
                h.save.emplace_back(std::move(key), line.text());
            } else {
                line.fail("a saved value of unknown kind " + kind);
            }
        } else if (item == "start") {
            h.scene = line.text();
            // The pair is optional; without it, mission and level keep the defaults of the header.
            if (!line.done()) {
                h.mission = line.number<int>();
                h.level = line.number<int>();
            }
            started = true;
        } else if (item == "frames") {
            if (!started) line.fail("frames before the start line");
            in_frames = true;
        } else {
            line.fail("unknown header item " + item);
        }
        if (!line.done()) line.fail("more on the line than expected");
    }
    // The writer puts "end" last, on closing, so a file without it stopped partway and is refused
    // as a whole.
    if (!ended) {
        throw ReplayError(shown + ": cut off after line " + std::to_string(number) +
                          " (no end line)");
    }
    return replay;
}

Replay read_replay(const std::filesystem::path& file) {
    // Binary, so that the text reaches the parser with the line ends it was written with, on
    // Windows too.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse_replay(text.str(), file.string());
}

// The header goes out at once, so a path that cannot be opened throws before any frame is
// recorded.
ReplayWriter::ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header)
    : path_(file), out_(std::make_unique<std::ofstream>(file, std::ios::binary)) {
    if (!*out_) throw ReplayError(file.string() + ": cannot be written");
    *out_ << write_replay_header(header);
}

// Finishes the file for an owner that did not call close(); after an explicit close this does
// nothing.
ReplayWriter::~ReplayWriter() {
    close();
}

// An empty frame of unchanged length is merely counted. Anything else first writes out the count
// and then its own line.
void ReplayWriter::frame(const ReplayFrame& frame) {
    if (frame.fed.empty() && frame.notes.empty() && frame.steps.empty() &&
        frame.seconds == seconds_) {
        ++empty_;
        return;
    }
    // Has to come before the write below, or the waiting empty frames would land behind this one
    // and shift its inputs to an earlier time.
    flush_empty();
    *out_ << write_replay_frame(frame, seconds_);
    // Kept in step with the reader, which also carries the last length on.
    seconds_ = frame.seconds;
}

// One waiting frame is written as ".", three as ".3", none as nothing. Resetting the count makes a
// second call harmless.
void ReplayWriter::flush_empty() {
    if (empty_ == 1) *out_ << ".\n";
    if (empty_ > 1) *out_ << "." << empty_ << "\n";
    empty_ = 0;
}

// Writes what is still waiting, then the inputs given after the last frame, then "end". The reader
// accepts nothing but "end" behind the after line, so this order is fixed.
void ReplayWriter::close(const ReplayFrame& after) {
    if (closed_) return;
    // Set before writing, so that the destructor's call does not add a second "end", which the
    // reader would refuse.
    closed_ = true;
    flush_empty();
    if (const std::string items = frame_items(after); !items.empty())
        *out_ << "after " << items << "\n";
    *out_ << "end\n";
    out_->flush();
}

}  // namespace lf
