// A voice-over landing on close fire, mixed down as the window mixes it: the sum is held under
// full scale, and the words stay clear because the fire ducks under them.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/limiter.h"
#include "engine/audio/mixdown.h"

namespace lf::test {
namespace {

constexpr int rate = 22050;  // the mixdown's

class VoiceOverFire : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("lastfuse_voice_fire_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        for (const auto& [from, to] :
             {std::pair{"MissionComplete", "Voice"}, {"Shot_A400", "Shot"}})
            std::filesystem::copy_file(LASTFUSE_TEST_ASSETS_SOUNDS "/" + std::string(from) + ".ogg",
                                       folder_ / (std::string(to) + ".ogg"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static AudioRecord voice(const char* clip, double at, double length) {
        AudioRecord r;
        r.kind = AudioRecord::Kind::one_shot;
        r.clip = clip;
        r.unscaled_time = at;
        r.length = length;
        r.voice = static_cast<VoiceId>(at * 1000) + 1;
        return r;
    }
    // The left channel of the mixdown of `records`, -1..1; its report in `report`.
    std::vector<float> mixed(const std::vector<AudioRecord>& records, MixdownReport& report) {
        std::string error;
        EXPECT_TRUE(write_mixdown(records, folder_, 3.5, folder_ / "mix.wav", report, error))
            << error;
        std::ifstream wav(folder_ / "mix.wav", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(wav)), {});
        std::vector<float> left;
        const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.data() + 44);
        for (std::size_t f = 0; f < (bytes.size() - 44) / 4; ++f)
            left.push_back(static_cast<float>(pcm[f * 2]) / 32767.0f);
        return left;
    }
    // How alike two stretches are, -1..1.
    static double correlation(const std::vector<float>& a, const std::vector<float>& b, double from,
                              double to) {
        double ab = 0, aa = 0, bb = 0;
        for (auto f = static_cast<std::size_t>(from * rate);
             f < static_cast<std::size_t>(to * rate) && f < a.size() && f < b.size(); ++f) {
            ab += a[f] * b[f];
            aa += a[f] * a[f];
            bb += b[f] * b[f];
        }
        return ab / std::sqrt(aa * bb + 1e-12);
    }

    std::filesystem::path folder_;
};

TEST_F(VoiceOverFire, TheSumStaysUnderFullScaleAndTheWordsStayClear) {
    AudioRecord opening;  // the mix starts at time 0
    opening.kind = AudioRecord::Kind::stop;
    AudioRecord spoken = voice("Voice", 0.5, 2.5);
    spoken.voice_over = true;
    std::vector<AudioRecord> fight{opening, spoken};
    // The A400 held down at the player's ears (11 shots a second) through the whole voice-over.
    for (double at = 0.3; at < 3.2; at += 0.09) fight.push_back(voice("Shot", at, 0.6));

    MixdownReport report;
    const auto heard = mixed(fight, report);
    EXPECT_GT(report.sum_peak, 1.0f) << "the fixture should overload the sum";
    const float ceiling = LimiterSettings{}.ceiling;
    EXPECT_LE(report.peak, ceiling + 1e-4f);
    for (float s : heard) ASSERT_LE(std::abs(s), ceiling + 1e-4f);

    MixdownReport alone_report;
    const auto alone = mixed({opening, spoken}, alone_report);
    const double clear = correlation(heard, alone, 0.6, 2.9);
    // The same fight with the voice taken for an effect: nothing ducks.
    fight[1].voice_over = false;
    MixdownReport plain_report;
    const double buried = correlation(mixed(fight, plain_report), alone, 0.6, 2.9);
    // Alike by 0.6: the words carry more than a third of what is heard.
    EXPECT_GT(clear, 0.6) << "the words are lost under the fire";
    EXPECT_GT(clear, buried + 0.3) << "ducking did not bring the words forward";
}

}  // namespace
}  // namespace lf::test
