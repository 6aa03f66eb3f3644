/*
 * Feeds a subtitle table voice starts and clock times written by hand, then asks which words show
 * at a given moment, so no sound has to play and nothing has to wait. The loader is tested on
 * small JSON files written to a temporary directory.
 */
#include "frontend/subtitles.h"

#include <fstream>

#include <gtest/gtest.h>

namespace lf {
namespace {

VoiceStart voice(std::string clip, double length, float pitch = 1.0f) {
    VoiceStart v;
    v.clip = std::move(clip);
    v.length = length;
    v.settings.pitch = pitch;
    return v;
}

TEST(Subtitles, AVoiceOversWordsShowWhileItPlaysAtItsPitch) {
    Subtitles s;
    s.add_words("Voice_Go", "Go go go!");
    s.voice_started(voice("Voice_Go", 2.0), 10.0);
    s.voice_started(voice("Click", 0.2), 10.0);
    EXPECT_EQ(s.shown(11.9), std::vector<std::string>{"Go go go!"});
    // The end is exclusive: a 2.0 s voice started at 10.0 still shows at 11.9 and is gone at 12.0.
    // The click has no words and adds no line.
    EXPECT_TRUE(s.shown(12.0).empty());
    // Twice as fast: over in half the time.
    s.voice_started(voice("Voice_Go", 2.0, 2.0f), 20.0);
    EXPECT_FALSE(s.shown(20.9).empty());
    EXPECT_TRUE(s.shown(21.0).empty());
}

TEST(Subtitles, TheWordsFileIsReadAndADamagedOneIsReportedByName) {
    const auto dir = std::filesystem::temp_directory_path() / "lastfuse_subtitles_test";
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "good.json") << R"({"voices": {"Voice_Go": "Go go go!"}})";
    // Valid JSON of the wrong shape: a list where the good file maps clip to words.
    std::ofstream(dir / "bad.json") << R"({"voices": ["Go"]})";
    std::vector<std::string> errors;
    Subtitles good = Subtitles::load(dir / "good.json", errors);
    EXPECT_TRUE(errors.empty());
    good.voice_started(voice("Voice_Go", 1.0), 0.0);
    EXPECT_EQ(good.shown(0.5), std::vector<std::string>{"Go go go!"});
    Subtitles::load(dir / "bad.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.json"), std::string::npos) << errors[0];
    errors.clear();
    Subtitles::load(dir / "missing.json", errors);
    EXPECT_TRUE(errors.empty()) << "no file: no words, no error";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lf
