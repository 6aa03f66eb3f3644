// The neighbour grid: every point within range of another lies in one of the runs it gives,
// wherever the points stand (clustered, spread over kilometres, one far off, one not a number).
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/neighbour_grid.h"

namespace lf {
namespace {

// Compares the neighbour grid with a plain distance check over all pairs, for several layouts of
// points. bin sorts the points into cells, order lists their indices in that sorting, and
// each_run_near hands out ranges of places in that list. The runs may also hold points out of
// range; what counts is that none within range is missing or given twice.
struct GridCase {
    std::string name;
    std::vector<glm::vec2> points;
    float cell;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

// A repeatable scatter of `count` points over a square of side `side` around `centre`.
std::vector<glm::vec2> scatter(int count, float side, glm::vec2 centre, unsigned seed) {
    std::vector<glm::vec2> points;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, which a float holds exactly, so the result runs from -0.5 up
        // to but not including 0.5.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
    };
    for (int i = 0; i < count; ++i) points.push_back(centre + glm::vec2(next(), next()) * side);
    return points;
}

std::vector<GridCase> cases() {
    std::vector<GridCase> all;
    all.push_back({"Packed", scatter(400, 30.0f, {0, 0}, 1), 2.0f});
    all.push_back({"SpreadOverKilometres", scatter(300, 4000.0f, {-50, 900}, 2), 2.0f});
    auto far_off = scatter(200, 20.0f, {0, 0}, 3);
    // At a cell of 2, a full table over these bounds would need about five million cells along
    // each side.
    far_off.push_back({1e7f, -1e7f});
    all.push_back({"OneFarOff", far_off, 2.0f});
    auto nowhere = scatter(100, 10.0f, {5, 5}, 4);
    // Placed first, where bounds seeded from the first point would take the NaN in and never lose
    // it, as comparisons with NaN are false.
    nowhere.insert(nowhere.begin(), {std::numeric_limits<float>::quiet_NaN(), 1.0f});
    nowhere.insert(nowhere.begin() + 40, {2.0f, std::numeric_limits<float>::infinity()});
    all.push_back({"OneNotANumberOneInfinitelyFar", nowhere, 2.0f});
    all.push_back({"OnALine",
                   [] {
                       std::vector<glm::vec2> line;
                       for (int i = 0; i < 50; ++i)
                           line.push_back({0.5f * static_cast<float>(i), 3});
                       return line;
                   }(),
                   2.0f});
    all.push_back({"OnePoint", {{7, 7}}, 2.0f});
    all.push_back({"NoCellSize", scatter(60, 10.0f, {0, 0}, 5), 0.0f});
    return all;
}

class NeighbourGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(NeighbourGridTest, RunsNearAPointHoldEveryPointWithinRangeOnce) {
    const GridCase& c = GetParam();
    NeighbourGrid grid;
    grid.bin(c.points, c.cell);
    const std::vector<int>& order = grid.order();
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], static_cast<int>(i));

    // Below, equal to and above the usual cell size of 2, so a search spans few cells or many.
    for (float range : {0.5f, 2.0f, 7.0f}) {
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const glm::vec2 p = c.points[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            // A multiset, because a plain set would hide a point given by two runs.
            std::multiset<int> seen;
            grid.each_run_near(p, range, [&](int first, int last) {
                for (int place = first; place < last; ++place) seen.insert(order[place]);
            });
            for (std::size_t j = 0; j < c.points.size(); ++j) {
                const glm::vec2 d = c.points[j] - p;
                // Negated on purpose: a NaN distance fails the comparison and is skipped, where a
                // plain "greater than" would let it through.
                if (!(d.x * d.x + d.y * d.y <= range * range)) continue;
                EXPECT_EQ(seen.count(static_cast<int>(j)), 1u)
                    << "point " << j << " within " << range << " of point " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, NeighbourGridTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lf
