// Each mission scene's ambient bed: it plays from the scene's opening to its end as a looping
// effect (the sound switch governs it, the music switch does not), quietly, each scene its own,
// and its file joins end to start without a click.
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/clip_file.h"
#include "engine/audio/headless_audio.h"
#include "engine/scene/asset_library.h"
#include "game/audio/Constants.h"
#include "game/core/Game_Controller.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

const char* const mission_scenes[] = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",    "GamePlayRegion04new",
    "GamePlayRegion05new", "GamePlayRegion06new", "GamePlayRegion07new",
};

class Ambience : public WorldTest {
  protected:
    void open_mission(const char* scene) {
        Game_Controller::Instance().selected_Mission = 1;
        Game_Controller::Instance().selected_Level = 1;
        world.set_time_scale(1.0f);
        open(scene);
        run_frames(1);
    }
    const std::vector<AudioRecord>& records() {
        return world.service<AudioService>().headless()->records();
    }
    // The scene's bed: the looping effect started by the object "Ambience".
    std::optional<AudioRecord> bed() {
        for (const AudioRecord& r : records()) {
            if (r.kind == AudioRecord::Kind::play && r.source.ends_with("Ambience")) return r;
        }
        return std::nullopt;
    }
    bool stopped(VoiceId voice) {
        for (const AudioRecord& r : records()) {
            if (r.kind == AudioRecord::Kind::stop && r.voice == voice) return true;
        }
        return false;
    }
    std::filesystem::path sounds() {
        return dynamic_cast<const AssetLibrary&>(*world.scene_source()).root() / "sounds";
    }
};

TEST_F(Ambience, EachMissionScenePlaysItsOwnBedFromItsOpeningToItsEnd) {
    std::set<std::string> clips;
    for (const char* scene : mission_scenes) {
        SCOPED_TRACE(scene);
        world.service<AudioService>().headless()->clear_records();
        open_mission(scene);
        const auto heard = bed();
        ASSERT_TRUE(heard) << "no ambient bed at the opening";
        EXPECT_TRUE(heard->loop);
        EXPECT_FALSE(heard->music);
        EXPECT_FALSE(heard->position) << "a bed is all round the player";
        // Under the action: well below a shot or a voice, which play at full volume.
        EXPECT_GT(heard->heard, 0.2f);
        EXPECT_LE(heard->heard, 0.7f);
        clips.insert(heard->clip);
        // It outlasts its loop and the start of the run.
        ASSERT_TRUE(click("Canvas/StartingPanel/Start"));
        run_for(heard->length + 5.0);
        EXPECT_TRUE(world.service<AudioService>().backend().playing(heard->voice));
        EXPECT_FALSE(stopped(heard->voice));
        // Leaving the mission ends it.
        open("Main_MenuS");
        run_frames(1);
        EXPECT_TRUE(stopped(heard->voice));
        EXPECT_FALSE(world.service<AudioService>().backend().playing(heard->voice));
    }
    EXPECT_EQ(clips.size(), std::size(mission_scenes)) << "two scenes share a bed";
}

TEST_F(Ambience, TheSoundSwitchSilencesTheBedAndTheMusicSwitchDoesNot) {
    struct Case {
        int sound_value;
        int music_value;
        bool heard;
    };
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, true}}) {
        SCOPED_TRACE("SoundValue " + std::to_string(c.sound_value) + ", MusicValue " +
                     std::to_string(c.music_value));
        // As the settings screen switches them.
        open("Main_MenuS");
        Constants* settings = Game_Controller::Instance().ref_Constants.get();
        ASSERT_TRUE(settings);
        settings->_Set_Sound_Status(c.sound_value);
        settings->_Set_Music_Status(c.music_value);
        world.service<AudioService>().headless()->clear_records();
        open_mission("GamePlayRegion01");
        const auto heard = bed();
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->heard > 0.0f, c.heard);
    }
}

TEST_F(Ambience, EveryBedJoinsItsEndToItsStartWithoutAClick) {
    for (const char* scene : mission_scenes) {
        SCOPED_TRACE(scene);
        open_mission(scene);
        const auto heard = bed();
        ASSERT_TRUE(heard);
        std::string why;
        const auto clip = decode_clip_file(clip_file(sounds(), heard->clip), why);
        ASSERT_TRUE(clip) << why;
        const auto& s = clip->samples;
        const auto step = static_cast<std::size_t>(clip->channels);
        const std::size_t frames = clip->frames();
        ASSERT_GT(frames, 4410u);
        // How far one sample moves from the last, over the whole bed.
        double moves = 0.0;
        for (std::size_t f = 1; f < frames; ++f) {
            const double d = s[f * step] - s[(f - 1) * step];
            moves += d * d;
        }
        const double typical = std::sqrt(moves / static_cast<double>(frames - 1));
        const double seam = std::abs(s.front() - s[(frames - 1) * step]);
        EXPECT_LE(seam, 4.0 * typical) << heard->clip << " clicks where it loops";
        // Nor does its loudness jump there.
        const auto loudness = [&](std::size_t from) {
            double sum = 0.0;
            for (std::size_t f = from; f < from + 2205; ++f) sum += s[f * step] * s[f * step];
            return std::sqrt(sum / 2205);
        };
        const double ratio = loudness(0) / loudness(frames - 2205);
        EXPECT_NEAR(20.0 * std::log10(ratio), 0.0, 3.0) << heard->clip;
    }
}

}  // namespace
}  // namespace lf::test
