// Sound in the world: how far and to which side a placed sound is heard from the listener, what
// the record keeps of it, the player's music and effects mix, and the mixdown of a record.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_file.h"
#include "engine/audio/mixdown.h"
#include "engine/audio/placement.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// The cases are worked out from one rolloff and two headings, with a tighter tolerance on gain and
// pan than on bearing, which is in degrees and so has larger numbers.
TEST(Placement, LoudnessFallsWithDistanceAndTheSideFollowsTheListenersHeading) {
    // Full gain up to 2 m and silence beyond 50 m. In between the expected gain is 2 divided by
    // the distance: 2/8 = 0.25 at 8 m, 2/20 = 0.1 at 20 m. At 51 m it is 0, not 2/51.
    const Rolloff rolloff{2.0f, 50.0f};
    // Facing +x: what lies at +z is on the left.
    const ListenerPose turned{{0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))};
    struct Case {
        const char* where;
        ListenerPose listener;
        glm::vec3 source;
        // Pan runs from -1 (left) to 1 (right) and is 0 both ahead and behind. Only the bearing
        // tells those two apart: it goes clockwise in degrees, with 90 on the right, 180 behind
        // and 270 on the left.
        float gain, pan, bearing;
    };
    const Case cases[] = {
        {"ahead, near", {}, {0, 0, 1}, 1.0f, 0.0f, 0.0f},
        {"ahead at 8 m", {}, {0, 0, 8}, 0.25f, 0.0f, 0.0f},
        {"right at 4 m", {}, {4, 0, 0}, 0.5f, 1.0f, 90.0f},
        {"left at 20 m", {}, {-20, 0, 0}, 0.1f, -1.0f, 270.0f},
        {"behind", {}, {0, 0, -4}, 0.5f, 0.0f, 180.0f},
        {"above does not pan", {}, {0, 10, 0}, 0.2f, 0.0f, 0.0f},
        {"past the far end", {}, {0, 0, 51}, 0.0f, 0.0f, 0.0f},
        {"ahead of a turned listener", turned, {4, 0, 0}, 0.5f, 0.0f, 0.0f},
        {"left of a turned listener", turned, {0, 0, 4}, 0.5f, -1.0f, 270.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Placement p = place(c.listener, c.source, rolloff);
        EXPECT_NEAR(p.gain, c.gain, 1e-4f);
        EXPECT_NEAR(p.pan, c.pan, 1e-4f);
        EXPECT_NEAR(p.bearing, c.bearing, 1e-3f);
    }
}

// The listener stands at x = 10 without a turn, so a larger x is to the right and a negative z is
// behind. Being off the origin matters: a distance wrongly measured from the origin would give
// other gains than the tests expect.
class HeardTest : public WorldTest {
  protected:
    HeardTest() {
        audio().clips().add("Shot", 0.5);
        audio().clips().add("Theme", 10.0);
        GameObject& ears = world.create_object("Ears");
        ears.add_component<AudioListener>();
        ears.transform().set_position({10, 0, 0});
    }
    AudioService& audio() { return world.service<AudioService>(); }
    // The newest record. Something must have been played first, since back() needs a record to
    // return. Call it again after each play to see the new one.
    const AudioRecord& last() { return audio().headless()->records().back(); }
};

TEST_F(HeardTest, APlacedSourceIsHeardFromWhereItIsAndTheUnplacedAtTheEars) {
    GameObject& gun = world.create_object("Gun");
    gun.transform().set_position({14, 0, 0});
    auto& source = gun.add_component<AudioSource>();
    source.play_on_awake = false;
    source.set_volume(0.8f);
    source.spatial = true;
    source.min_distance = 1.0f;
    source.play_one_shot({"Shot"});
    // An assertion that ends the test, because the next line dereferences the optional position.
    ASSERT_TRUE(last().position);
    EXPECT_EQ(*last().position, glm::vec3(14, 0, 0));
    // The gun is 14 - 10 = 4 m from the ears and min_distance is 1, so the distance leaves 1/4 of
    // the source's volume: 0.8 * 0.25 = 0.2.
    EXPECT_NEAR(last().heard, 0.8f * 0.25f, 1e-5f);
    EXPECT_NEAR(last().pan, 1.0f, 1e-5f);

    // The gun has not moved, but without spatial the record keeps no position and the distance no
    // longer counts: the full 0.8 is heard.
    source.spatial = false;
    source.play_one_shot({"Shot"});
    EXPECT_FALSE(last().position);
    EXPECT_NEAR(last().heard, 0.8f, 1e-5f);

    // Relative to the ears this is (0, 0, -4): 4 m straight behind. The rolloff passed here starts
    // at 2 m, so 2/4 = 0.5 is heard, with no pan.
    audio().play_effect("Shot", "Impact", glm::vec3(10, 0, -4), 1.0f, {2.0f, 50.0f});
    EXPECT_EQ(last().source, "Impact");
    EXPECT_NEAR(last().heard, 0.5f, 1e-5f);
    EXPECT_NEAR(last().pan, 0.0f, 1e-5f) << "behind";
}

// Each case plays the same source twice, once as music and once as a one-shot, so both halves of
// the mix are checked against one setting. Fields that a case leaves out keep their defaults,
// which the first case shows to be on and at full volume.
TEST_F(HeardTest, TheMixSilencesMusicAndEffectsApartAndAMusicSourcesOneShotsAreEffects) {
    GameObject& speaker = world.create_object("Speaker");
    auto& source = speaker.add_component<AudioSource>();
    source.play_on_awake = false;
    source.music = true;
    source.clip = {"Theme"};
    struct Case {
        AudioMix mix;
        float music, effect;
    };
    const Case cases[] = {
        {{}, 1.0f, 1.0f},
        {{.music_on = false}, 0.0f, 1.0f},
        {{.effects_on = false}, 1.0f, 0.0f},
        {{.music_volume = 0.5f, .effects_volume = 0.25f}, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        audio().set_mix(c.mix);
        source.play();
        // From the second case on, the record before this one is a one-shot, so this also shows
        // that silenced music still leaves a record, with 0 as its heard volume.
        EXPECT_TRUE(last().music);
        EXPECT_NEAR(last().heard, c.music, 1e-5f);
        // The source has music set, yet its one-shot is recorded as an effect and follows the
        // effects volume: 0.25 in the last case, while its clip plays at 0.5.
        source.play_one_shot({"Shot"});
        EXPECT_FALSE(last().music);
        EXPECT_NEAR(last().heard, c.effect, 1e-5f);
    }
}

TEST_F(HeardTest, TheMixdownPlacesEachVoiceAtItsTimeVolumeAndSide) {
    const auto folder = std::filesystem::temp_directory_path() / "lastfuse_mixdown_test";
    std::filesystem::create_directories(folder);
    // The mixdown looks for the clip Shot in this folder, so the sound is copied under that name.
    // Overwriting is needed because a run that ends at a failed ASSERT never reaches the removal
    // below, and its copy would make this one throw.
    std::filesystem::copy_file(LASTFUSE_TEST_ASSETS_SOUNDS "/test/audio_Click.ogg",
                               folder / "Shot.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    // Sixty frames are one second. This stretch has no sound, so that the mix has a silent start
    // to check.
    run_frames(60);
    // One second in, on the right at full volume; at two seconds, at the ears at half volume.
    audio().play_effect("Shot", "Right", glm::vec3(12, 0, 0), 1.0f, {2.0f, 50.0f});
    run_frames(60);
    audio().play_effect("Shot", "Ears", std::nullopt, 0.5f);
    run_frames(60);
    std::vector<AudioRecord> records{AudioRecord{}};  // the mix starts at time 0
    // As a stop, the record marks where the mix begins without counting as a voice, so the report
    // still shows 2.
    records.front().kind = AudioRecord::Kind::stop;
    for (const auto& r : audio().headless()->records()) records.push_back(r);
    MixdownReport report;
    std::string error;
    ASSERT_TRUE(
        write_mixdown(records, folder, world.unscaled_time(), folder / "mix.wav", report, error))
        << error;
    EXPECT_EQ(report.voices, 2);
    std::ifstream wav(folder / "mix.wav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(wav)), {});
    // Also keeps the subtraction below from wrapping around, as size() is unsigned.
    ASSERT_GT(bytes.size(), 44u);
    // The samples follow a 44-byte WAV header as 16-bit values, left and right in turn. One frame
    // is therefore 4 bytes, and frame f has its left sample at f * 2 and its right one at f * 2 +
    // 1.
    const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.data() + 44);
    const std::size_t frames = (bytes.size() - 44) / 4;
    // Three runs of 60 frames at 22050 samples per second make 66150 frames. The tolerance of 0.02
    // s allows 441 frames either way.
    EXPECT_NEAR(static_cast<double>(frames) / 22050, 3.0, 0.02);
    // The loudest frame in each stretch, left and right.
    auto peaks = [&](double from, double to) {
        std::pair<int, int> p{0, 0};
        for (auto f = static_cast<std::size_t>(from * 22050);
             f < static_cast<std::size_t>(to * 22050) && f < frames; ++f) {
            // Taken as int before abs, so that -32768 gives 32768, which a 16-bit value cannot
            // hold.
            p.first = std::max(p.first, std::abs(int{pcm[f * 2]}));
            p.second = std::max(p.second, std::abs(int{pcm[f * 2 + 1]}));
        }
        return p;
    };
    // Ends at 0.99 s, some 220 frames before the first sound is due, so a slightly early start
    // does not break the exact zero.
    const auto silent = peaks(0.0, 0.99);
    EXPECT_EQ(silent, std::make_pair(0, 0));
    const auto right = peaks(1.0, 1.5);
    // This sound is 2 m to the right, where the rolloff still gives full gain, so its peak is the
    // reference for full volume in one speaker.
    EXPECT_LT(right.first, 50) << "a sound on the right is not in the left speaker";
    EXPECT_GT(right.second, 10000);
    const auto ears = peaks(2.0, 2.5);
    // A sound at the ears plays in both speakers at its own volume, not shared out between them.
    // With a right peak of 20000, each side should reach 10000, give or take 1000.
    EXPECT_NEAR(ears.first, right.second / 2, right.second / 20);
    EXPECT_EQ(ears.first, ears.second);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lf::test
