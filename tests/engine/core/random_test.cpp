// Random: one seedable generator; integers in [lo, hi), floats in [lo, hi].
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace lf {
namespace {

// Checks that the generator repeats with its seed and stays within its ranges. draws takes
// integers and floats in turn, so one comparison covers both kinds, and exact equality is meant:
// equal streams give equal values. It advances the generator it is given, so a second call
// continues the stream unless it is seeded again.
std::vector<double> draws(Random& random, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(random.range_int(-1000, 1000));
        out.push_back(random.range_float(0.0f, 1.0f));
    }
    return out;
}

TEST(RandomTest, ASeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = draws(a, 50);
    EXPECT_EQ(first, draws(b, 50));
    EXPECT_NE(first, draws(c, 50));
    // The generator is already 100 draws in; seeding must take it back to the start.
    a.seed(42);
    EXPECT_EQ(draws(a, 50), first);

    // A world's gameplay stream matches a bare generator with the same seed.
    World seeded(42);
    EXPECT_EQ(draws(seeded.random(), 50), first);
}

TEST(RandomTest, CosmeticDrawsLeaveTheGameplayStreamAndRepeatWithTheSeed) {
    World plain(42);
    World decorated(42);
    const auto looks = draws(decorated.cosmetic_random(), 50);
    // Only decorated has made cosmetic draws so far, so equality shows that those took nothing
    // from the gameplay stream.
    EXPECT_EQ(draws(decorated.random(), 50), draws(plain.random(), 50));
    EXPECT_NE(looks, draws(World(42).random(), 50)) << "the streams do not run in step";
    EXPECT_EQ(draws(World(42).cosmetic_random(), 50), looks);
    EXPECT_NE(draws(World(43).cosmetic_random(), 50), looks);
    // Both streams have been used by now, and one call restarts the two of them.
    decorated.seed_random(42);
    EXPECT_EQ(draws(decorated.cosmetic_random(), 50), looks);
    EXPECT_EQ(draws(decorated.random(), 50), draws(World(42).random(), 50));
}

TEST(RandomTest, RangeIntStaysInTheHalfOpenRangeAndReachesEveryValue) {
    struct Case {
        int lo, hi;
    };
    for (const Case& c : {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{10, 17}, Case{-5, -4}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        Random random(7);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range_int(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        // With the bounds asserted above, the count proves full coverage: [-3, 3) must yield 6
        // distinct values.
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
    }
}

TEST(RandomTest, RangeIntOnTheWidestAndEmptyRanges) {
    Random random(9);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range does not fit in an int, so computing hi - lo as int would
        // overflow.
        const int v = random.range_int(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
    // An empty or reversed range gives back lo.
    EXPECT_EQ(random.range_int(5, 5), 5);
    EXPECT_EQ(random.range_int(5, 2), 5);
}

TEST(RandomTest, RangeFloatStaysInTheClosedRange) {
    struct Case {
        float lo, hi;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-2.0f, -1.0f}, Case{0.5f, 2.5f}, Case{3.0f, 3.0f},
                          Case{-1e6f, 1e6f}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << "]");
        Random random(11);
        double sum = 0.0;
        for (int i = 0; i < 4000; ++i) {
            const float v = random.range_float(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            sum += v;
        }
        // Spread over the range, not bunched at one end.
        const double mid = (static_cast<double>(c.lo) + c.hi) / 2;
        // The mean may be off by 5% of the width, so 0.05 for [0, 1]. For [3, 3] the width is zero
        // and only the small constant is left.
        EXPECT_NEAR(sum / 4000, mid, (static_cast<double>(c.hi) - c.lo) * 0.05 + 1e-6);
    }
}

}  // namespace
}  // namespace lf
