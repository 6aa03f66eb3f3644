// Audio sources over the recording back end: what is recorded for plays, one-shots and stops;
// voices ending after their clip's length in real time at their pitch; looping; muting;
// disabling; unknown clips; the shipped catalogue and a scene with sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

using Kind = AudioRecord::Kind;

// Each test drives one source on an object named "Gun" and reads the result back from the mixer in
// two ways: records() is the running history of plays, one-shots and stops, while voices() holds
// what sounds now. A voice that runs out leaves voices() without adding a record, so an expected
// stop record always comes from a stop, a restart or a disable. Time moves only through run_for
// and run_frames, which lets the tests name the exact frame a voice ends on. The scene and
// catalogue tests further down do without this fixture.
class AudioSourceTest : public WorldTest {
  protected:
    AudioSourceTest() {
        // The lengths set the arithmetic below: "Shot" lasts 30 frames at pitch 1, and "Music"
        // outlasts every test that plays it.
        audio().clips().add("Shot", 0.5);
        audio().clips().add("Music", 10.0);
        holder = &world.create_object("Gun");
        source = &holder->add_component<AudioSource>();
    }

    AudioService& audio() { return world.service<AudioService>(); }
    // Dereferenced without a check, so these tests need the world to run on the headless back end.
    HeadlessAudio& mixer() { return *audio().headless(); }
    // Error lines only, in log order, so a test can compare the whole list and catch a repeated or
    // unexpected report.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& line : log().lines())
            if (line.level == LogLevel::error) out.push_back(line.text);
        return out;
    }

    GameObject* holder = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysOneShotsAndStopsAreRecordedWithTheirSettings) {
    run_for(1.0);
    world.set_time_scale(0.5f);
    source->clip = ClipRef{"Music"};
    source->set_volume(0.8f);
    source->set_pitch(0.5f);
    // Played before the mute, so only this first record is expected unmuted; the stop of the same
    // voice carries the settings in force at the stop.
    source->play();
    run_frames(1);
    source->set_mute(true);
    // The scale multiplies the source's volume: 0.8 * 0.5 gives the 0.4 expected for "Shot".
    source->play_one_shot(ClipRef{"Shot"}, 0.5f);
    // One call ends both the clip and the one-shot, and each gets its own stop record, in the
    // order they started.
    source->stop();

    const auto& r = mixer().records();
    ASSERT_EQ(r.size(), 4u);
    struct Want {
        Kind kind;
        const char* clip;
        float volume, pitch;
        bool muted;
    };
    const Want want[] = {{Kind::play, "Music", 0.8f, 0.5f, false},
                         {Kind::one_shot, "Shot", 0.4f, 0.5f, true},
                         {Kind::stop, "Music", 0.8f, 0.5f, true},
                         {Kind::stop, "Shot", 0.4f, 0.5f, true}};
    // Indexing want by i relies on the size assertion above; a fifth record would read past its
    // four rows.
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].kind, want[i].kind);
        EXPECT_EQ(r[i].source, "Gun");
        EXPECT_EQ(r[i].clip, want[i].clip);
        EXPECT_FLOAT_EQ(r[i].volume, want[i].volume);
        EXPECT_FLOAT_EQ(r[i].pitch, want[i].pitch);
        EXPECT_EQ(r[i].muted, want[i].muted);
        EXPECT_FALSE(r[i].loop);
    }
    EXPECT_NEAR(r[0].unscaled_time, 1.0, 1e-9);
    EXPECT_NEAR(r[0].time, 1.0, 1e-9);
    EXPECT_NEAR(r[1].time, 1.0 + frame_seconds / 2, 1e-9);  // game time at half speed
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(mixer().voices().empty());
}

TEST_F(AudioSourceTest, AVoiceEndsAfterItsClipsLengthInRealTimeAtItsPitch) {
    struct Case {
        float pitch;
        float time_scale;
        int frames_playing;  // of 1/60 s; the voice has ended one frame later
    };
    // Frames to the end are 30 / pitch: pitch 2 ends on frame 15 and 0.5 on frame 60. Time scale 0
    // changes nothing, as voices run in real time. Pitch -1 lasts as long as 1, and pitch 9 ends
    // on frame 10, as pitch 3 would. Each case runs its voice out, so none overlaps the next.
    for (const Case& c : {Case{1.0f, 1.0f, 29}, Case{1.0f, 0.0f, 29}, Case{2.0f, 1.0f, 14},
                          Case{0.5f, 1.0f, 59}, Case{-1.0f, 1.0f, 29}, Case{9.0f, 1.0f, 9}}) {
        SCOPED_TRACE(testing::Message() << c.pitch << " at time scale " << c.time_scale);
        world.set_time_scale(c.time_scale);
        source->set_pitch(c.pitch);
        source->play_one_shot(ClipRef{"Shot"});
        run_frames(c.frames_playing);
        EXPECT_TRUE(source->is_playing());
        run_frames(1);
        EXPECT_FALSE(source->is_playing());
    }
}

TEST_F(AudioSourceTest, APitchChangeWhilePlayingChangesTheSpeedFromThenOn) {
    source->clip = ClipRef{"Shot"};
    source->play();
    run_for(0.25);
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    source->set_pitch(0.0f);  // held where it is, as the death sound is at time scale 0
    run_for(5.0);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    // Half of the 0.5 s clip is left, and 0.25 s at half speed takes 0.5 s of real time.
    source->set_pitch(0.5f);
    run_for(0.5);
    EXPECT_FALSE(source->is_playing());
    // With no clip playing the position reads 0, not the clip's length.
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndPlayRestartsIt) {
    source->clip = ClipRef{"Shot"};
    source->set_loop(true);
    source->play();
    run_for(1.6);
    EXPECT_TRUE(source->is_playing());
    // 1.6 s is three whole passes of 0.5 s plus 0.1 s into the fourth.
    EXPECT_NEAR(source->time(), 0.1, 1e-6);
    source->play();
    EXPECT_EQ(source->time(), 0.0);
    // Turning the loop off reaches the voice already playing, which then ends with its current
    // pass.
    source->set_loop(false);
    run_for(0.5);
    EXPECT_FALSE(source->is_playing());
    const auto& r = mixer().records();
    // Play, stop and play again; the natural end after the last 0.5 s adds no fourth record.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].loop);
    EXPECT_EQ(r[1].kind, Kind::stop);  // the restart stops the playing voice first
    EXPECT_EQ(r[2].kind, Kind::play);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEachOtherWithoutTouchingIt) {
    source->clip = ClipRef{"Music"};
    source->play();
    run_for(1.0);
    source->play_one_shot(ClipRef{"Shot"});
    source->play_one_shot(ClipRef{"Shot"}, 0.25f);
    // The position is that of the source's own clip, so the one-shots just started at 0 don't
    // affect it.
    EXPECT_NEAR(source->time(), 1.0, 1e-9);
    ASSERT_EQ(mixer().voices().size(), 3u);
    // Exactly the length of "Shot", so both one-shots are over and only "Music" is left.
    run_for(0.5);
    const auto voices = mixer().voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "Music");
    EXPECT_TRUE(source->is_playing());
}

TEST_F(AudioSourceTest, MuteAndVolumeReachPlayingVoicesAndVolumeStaysWithinZeroToOne) {
    source->clip = ClipRef{"Music"};
    source->play();
    source->play_one_shot(ClipRef{"Shot"}, 0.5f);
    source->set_mute(true);
    source->set_volume(3.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    for (const VoiceState& v : mixer().voices()) {
        SCOPED_TRACE(v.clip);
        EXPECT_TRUE(v.settings.muted);
        // The volume is held at 1, and the one-shot keeps its own scale on top of it: 1 * 0.5 =
        // 0.5.
        EXPECT_FLOAT_EQ(v.settings.volume, v.one_shot ? 0.5f : 1.0f);
    }
    EXPECT_TRUE(source->is_playing());  // muted sources go on playing
    source->set_volume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingTheSourceOrItsObjectStopsEverythingAndRefusesPlay) {
    // Both ways of going inactive must act alike. The second pass reuses the same source, which is
    // why each pass ends with both switched on again and the source stopped.
    for (const bool whole_object : {false, true}) {
        SCOPED_TRACE(whole_object);
        source->clip = ClipRef{"Music"};
        source->play();
        source->play_one_shot(ClipRef{"Shot"});
        if (whole_object) {
            holder->set_active(false);
        } else {
            source->set_enabled(false);
        }
        EXPECT_FALSE(source->is_playing());
        EXPECT_TRUE(mixer().voices().empty());
        // Clears the plays and stops so far, so that any record found next could only come from
        // the refused play.
        mixer().clear_records();
        source->play();
        EXPECT_TRUE(mixer().records().empty());
        EXPECT_TRUE(log().contains("audio source Gun is inactive; cannot play"));
        // Both switches are set back whichever was used; the one already on is left as it was.
        holder->set_active(true);
        source->set_enabled(true);  // play_on_awake: the clip starts again
        EXPECT_TRUE(source->is_playing());
        source->stop();
    }
}

TEST_F(AudioSourceTest, AnUnknownClipIsReportedOnceAndPlaysNothing) {
    source->clip = ClipRef{"Missing"};
    source->play();
    source->play_one_shot(ClipRef{"Missing"});
    source->play();
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(mixer().records().empty());
    // Comparing the whole list shows that three attempts, through play and play_one_shot alike,
    // give a single error.
    EXPECT_EQ(errors(), std::vector<std::string>{"audio source Gun: clip \"Missing\" is not in "
                                                 "assets/sounds/clips.json"});
}

// Goes through the type registry, where operations are found by their published names and take
// their argument as a value.
TEST_F(AudioSourceTest, PublishedOperationsPlayAndStopByName) {
    const TypeRegistry& types = world.types();
    ASSERT_TRUE(types.call(*source, "PlayOneShot", std::string("Shot")));
    ASSERT_TRUE(types.call(*source, "SetVolume", 0.3f));
    EXPECT_EQ(types.call(*source, "IsPlaying", {}), Value(true));
    ASSERT_TRUE(types.call(*source, "Stop", {}));
    EXPECT_FALSE(source->is_playing());
    ASSERT_EQ(mixer().records().size(), 2u);
    // The one-shot was started without a scale, so its stop record shows the source's new volume
    // unchanged.
    EXPECT_FLOAT_EQ(mixer().records()[1].volume, 0.3f);  // the stop, after the volume change
}

// Built straight on WorldTest, so there is no "Gun" and no clip added by hand: the records and
// lengths seen come from the scene and the catalogue alone.
class AudioSceneTest : public WorldTest {};

TEST_F(AudioSceneTest, ASceneSourceWithPlayOnAwakeStartsAndTheShippedCatalogueLoadsCleanly) {
    open("test/audio_Menu");
    const auto sources = object("SoundController").get_components<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_TRUE(sources[0]->is_playing());
    EXPECT_FALSE(sources[1]->is_playing());
    AudioService& audio = world.service<AudioService>();
    EXPECT_EQ(audio.listener_count(), 1u);
    const auto& r = audio.headless()->records();
    // One record for two sources: the second stays silent on load.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].source, "SoundController");
    EXPECT_EQ(r[0].clip, "test/audio_Music");
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_TRUE(r[0].loop);
    for (const auto& line : log().lines()) EXPECT_NE(line.level, LogLevel::error) << line.text;
    EXPECT_EQ(audio.clips().length("test/audio_Click"), 0.25);
}

// Of the eight entries only "Good" and "Radio" survive. One bad field drops its whole clip, as
// with "Extra" and "Said", whose lengths are fine, but parsing goes on to the next entry.
TEST(ClipCatalogueTest, BadEntriesAreReportedAndTheRestKept) {
    const nlohmann::json doc = nlohmann::json::parse(R"({ "clips": {
        "Good": { "length": 1.5 }, "Zero": { "length": 0 }, "Words": { "length": "long" },
        "../Up": { "length": 1 }, "Extra": { "length": 1, "file": "x.ogg" }, "Bare": 2,
        "Radio": { "length": 2, "voice_over": true }, "Said": { "length": 2, "voice_over": 1 } },
      "version": 1 })");
    std::vector<std::string> errors;
    const ClipCatalogue c = ClipCatalogue::parse(doc, "clips.json", errors);
    EXPECT_EQ(c.all().size(), 2u);
    EXPECT_EQ(c.length("Good"), 1.5);
    EXPECT_TRUE(c.voice_over("Radio"));
    // An entry that leaves voice_over out counts as an ordinary clip.
    EXPECT_FALSE(c.voice_over("Good"));
    // The order matters in this comparison. The unknown top-level key is reported before the clips
    // are gone through, and those follow in key order, since nlohmann::json keeps object keys
    // sorted: "../Up" comes first because '.' sorts before letters.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "clips.json: $.version: unknown key \"version\" of a clip catalogue",
                          "clips.json: $.clips.../Up: expected an asset name as the clip's name",
                          "clips.json: $.clips.Bare: expected a record with a \"length\", got the "
                          "integer 2",
                          "clips.json: $.clips.Extra.file: unknown key \"file\" of a clip",
                          "clips.json: $.clips.Said.voice_over: expected true or false",
                          "clips.json: $.clips.Words.length: expected a length in seconds above 0",
                          "clips.json: $.clips.Zero.length: expected a length in seconds above 0",
                      }));
}

}  // namespace
}  // namespace lf::test
