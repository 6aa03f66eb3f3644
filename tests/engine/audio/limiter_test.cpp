// The mixer's limiter and ducking: nothing leaves above the ceiling however loud the sum, a sum
// below it leaves unchanged, both sides turn down together, and the rest glides down under a
// voice-over and back after it.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/ducking.h"
#include "engine/audio/limiter.h"

namespace lf::test {
namespace {

constexpr int rate = 22050;

// A stereo tone of `seconds`, `left` and `right` its sizes.
std::vector<float> tone(double seconds, float left, float right, double hz = 440.0) {
    std::vector<float> out;
    for (int f = 0; f < static_cast<int>(seconds * rate); ++f) {
        const auto s = static_cast<float>(std::sin(2.0 * M_PI * hz * f / rate));
        out.push_back(s * left);
        out.push_back(s * right);
    }
    return out;
}

TEST(LimiterTest, NothingLeavesAboveTheCeilingAndAQuietSumLeavesUnchanged) {
    struct Case {
        const char* what;
        float size;
        bool held;
    };
    for (const Case& c : {Case{"half scale", 0.5f, false}, Case{"just under", 0.88f, false},
                          Case{"twice full scale", 2.0f, true}, Case{"ten times", 10.0f, true}}) {
        SCOPED_TRACE(c.what);
        Limiter limiter(rate, 2);
        const auto in = tone(0.5, c.size, c.size);
        auto out = in;
        limiter.process(out.data(), out.size() / 2);
        float peak = 0.0f;
        double moved = 0.0;
        const std::size_t delay = limiter.delay() * 2;
        for (std::size_t i = 0; i < out.size(); ++i) {
            peak = std::max(peak, std::abs(out[i]));
            if (i >= delay) moved = std::max(moved, double{std::abs(out[i] - in[i - delay])});
        }
        EXPECT_LE(peak, LimiterSettings{}.ceiling + 1e-6f);
        if (c.held) {
            EXPECT_GT(peak, 0.85f) << "held down far more than needed";
        } else {
            EXPECT_LT(moved, 1e-6) << "a sum under the ceiling was changed";
        }
    }
}

TEST(LimiterTest, AShortBurstIsHeldAndTheGainComesBackAfterIt) {
    Limiter limiter(rate, 2);
    auto samples = tone(0.5, 0.3f, 0.3f);
    // A shot landing on a quieter voice: ten milliseconds at four times full scale.
    for (std::size_t i = rate / 4 * 2; i < (rate / 4 + rate / 100) * 2; ++i) samples[i] *= 13.0f;
    limiter.process(samples.data(), samples.size() / 2);
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, LimiterSettings{}.ceiling + 1e-6f);
    EXPECT_GT(limiter.gain(), 0.95f) << "still held down 0.24 s after the burst";
}

TEST(LimiterTest, BothSidesTurnDownTogether) {
    Limiter limiter(rate, 2);
    auto samples = tone(0.2, 3.0f, 0.3f);
    limiter.process(samples.data(), samples.size() / 2);
    // Past the first moments the left stays ten times the right.
    for (std::size_t f = rate / 10; f < samples.size() / 2; ++f) {
        if (std::abs(samples[f * 2 + 1]) > 0.01f) {
            ASSERT_NEAR(samples[f * 2] / samples[f * 2 + 1], 10.0f, 0.01f) << "frame " << f;
        }
    }
}

TEST(DuckingTest, TheRestGlidesDownUnderAVoiceOverAndBackAfterIt) {
    const DuckingSettings settings;
    Ducking ducking(settings);
    EXPECT_EQ(ducking.step(false, 1.0 / 60), 1.0f);
    // Half way down after half the attack, all the way after it, and it stays there.
    EXPECT_NEAR(ducking.step(true, settings.attack / 2), (1.0f + settings.depth) / 2, 1e-5f);
    EXPECT_NEAR(ducking.step(true, settings.attack / 2), settings.depth, 1e-5f);
    EXPECT_NEAR(ducking.step(true, 5.0), settings.depth, 1e-5f);
    // Back up over the release, never past 1.
    EXPECT_NEAR(ducking.step(false, settings.release / 2), (1.0f + settings.depth) / 2, 1e-5f);
    EXPECT_NEAR(ducking.step(false, settings.release), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace lf::test
