// The settings service: layers over a base file, every problem named by file and key.
#include "engine/config/settings.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace lf::test {
namespace {

// The load calls append to one errors list and never clear it, so a test can make several calls
// and compare the whole list in order at the end.
class SettingsTest : public ::testing::Test {
  protected:
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir.file(name);
        std::ofstream(path) << text;
        return path;
    }
    // load_base takes the path to read and, separately, the name to use in messages. A failed
    // ASSERT here leaves only this helper; the calling test runs on.
    void base(const std::string& text) {
        settings.load_base(write("base.json", text), "base.json", errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }

    TempDir dir;
    Settings settings;
    std::vector<std::string> errors;
};

TEST_F(SettingsTest, NestedRecordsGiveDottedKeysWithTheKindOfTheirValue) {
    base(R"({"ads": {"rewarded": {"game_id": "3517420", "ready": true}},
             "net": {"timeout_seconds": 10.0, "max_body_bytes": 4096, "tiles": ["a", "b"]}})");
    EXPECT_EQ(settings.text("ads.rewarded.game_id"), "3517420");
    EXPECT_TRUE(settings.flag("ads.rewarded.ready"));
    EXPECT_EQ(settings.number("net.timeout_seconds"), 10.0);
    EXPECT_EQ(settings.integer("net.max_body_bytes"), 4096);
    EXPECT_EQ(settings.texts("net.tiles"), (std::vector<std::string>{"a", "b"}));
    // The kind comes from how the value is written: 10.0 is a number with a fraction part, so it
    // does not read as an integer although its value is whole.
    EXPECT_THROW(settings.integer("net.timeout_seconds"), SettingsError);
    // A record is not a setting itself, only the keys inside it are, so asking for one throws just
    // as an unknown key does.
    EXPECT_THROW(settings.text("ads.rewarded"), SettingsError);
    EXPECT_THROW(settings.text("nothing.here"), SettingsError);
}

TEST_F(SettingsTest, AnOverlayChangesKnownKeysAndNamesFileAndKeyOfEveryProblem) {
    base(R"({"net": {"host": "127.0.0.2", "port": 53, "timeout_seconds": 10.0}, "on": true})");
    settings.load_overlay(write("dev.json", R"({"net": {"host": "127.0.0.1", "port": "53",
        "timeout_seconds": 3, "hots": "x"}, "on": {"deeper": 1}})"),
                          "assets/config/dev.json", errors);
    // Problems come in key order, not file order: net.hots is reported before net.port although
    // the file gives port first. One bad key does not stop the rest, so host and timeout_seconds
    // still take their new values.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "assets/config/dev.json: net.hots: expected a known setting, got an "
                          "unknown key",
                          "assets/config/dev.json: net.port: expected an integer, got the text "
                          "\"53\"",
                          "assets/config/dev.json: on: expected true or false, got a record",
                      }));
    EXPECT_EQ(settings.text("net.host"), "127.0.0.1");
    EXPECT_EQ(settings.integer("net.port"), 53);             // the bad value left the old one
    EXPECT_EQ(settings.number("net.timeout_seconds"), 3.0);  // an integer is a fine number
}

TEST_F(SettingsTest, BrokenFilesAreErrorsThatNameThem) {
    settings.load_base(dir.file("missing.json"), "settings.json", errors);
    settings.load_base(write("a.json", "{ not json"), "a.json", errors);
    settings.load_base(write("b.json", "[1, 2]"), "b.json", errors);
    // One file can give several errors. A name such as "z.w" is refused because it would read the
    // same as the key w inside a record z.
    settings.load_base(write("c.json", R"({"x": null, "y": [1], "z.w": 1})"), "c.json", errors);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "settings.json: $: expected a readable settings file, got none",
                          "a.json: $: expected JSON, got text that does not parse",
                          "b.json: $: expected a record of settings, got a list of 2 values",
                          "c.json: x: expected true/false, a number, a text or a list of texts, "
                          "got null",
                          "c.json: y: expected true/false, a number, a text or a list of texts, "
                          "got a list of 1 value",
                          "c.json: z.w: expected a name without dots, got \"z.w\"",
                      }));
}

TEST_F(SettingsTest, CommandLineAssignmentsReadAsTheKeysKind) {
    // One key of each kind: flag, integer, number, text and list. The base value's kind decides
    // how the text after the equals sign is read.
    base(R"({"a": {"ready": true, "port": 53, "scale": 1.5, "id": "x", "list": ["p"]}})");
    // The split is at the first equals sign, so a text may contain more of them. A list is written
    // as JSON, and a whole number such as 2 is accepted for a.scale.
    for (const char* assignment : {"a.ready=false", "a.port=8080", "a.scale=2",
                                   "a.id=some text=with equals", "a.list=[\"q\"]"})
        settings.apply_assignment(assignment, errors);
    // Has to be empty here, since the comparison below expects only the errors of the bad
    // assignments.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(settings.flag("a.ready"));
    EXPECT_EQ(settings.integer("a.port"), 8080);
    EXPECT_EQ(settings.number("a.scale"), 2.0);
    EXPECT_EQ(settings.text("a.id"), "some text=with equals");
    EXPECT_EQ(settings.texts("a.list"), (std::vector<std::string>{"q"}));

    // 99999999999 is above 2,147,483,647, the largest 32-bit integer, and is refused instead of
    // wrapped. "5x" shows that the whole text must be a number, not just its start. The last two
    // lack a key or an equals sign, so their message quotes the entire assignment.
    for (const char* bad : {"a.ready=yes", "a.port=99999999999", "a.port=5x", "a.scale=inf",
                            "a.list=q", "a.nope=1", "=1", "a.ready"})
        settings.apply_assignment(bad, errors);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "--set: a.ready: expected true or false, got \"yes\"",
                          "--set: a.port: expected an integer, got \"99999999999\"",
                          "--set: a.port: expected an integer, got \"5x\"",
                          "--set: a.scale: expected a number, got \"inf\"",
                          "--set: a.list: expected a list of texts, got \"q\"",
                          "--set: a.nope: expected a known setting, got an unknown key",
                          "--set: \"=1\": expected key=value",
                          "--set: \"a.ready\": expected key=value",
                      }));
    // Refused assignments leave the last good value, 8080, not the base file's 53.
    EXPECT_EQ(settings.integer("a.port"), 8080);
}

}  // namespace
}  // namespace lf::test
