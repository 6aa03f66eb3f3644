// NeighbourGrid: points on the ground binned into square cells, rebuilt for every move of the
// crowd. The binning gives an order (cell by cell, rows of cells along x, each cell's points in
// the order given), and the points near one are a few runs of consecutive places in that order,
// so a crowd that keeps its agents in it reads its neighbours from neighbouring memory.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace lf {

class NeighbourGrid {
  public:
    // Bins `points` into cells of side `cell`, larger when the points lie so far apart that the
    // cells would outnumber them many times over (the grid never holds more than a few cells a
    // point, wherever they stand).
    void bin(std::span<const glm::vec2> points, float cell);

    // order()[k]: the index (in the span given to bin()) of the point at place k.
    const std::vector<int>& order() const { return order_; }

    // Calls `visit(first, last)` for each run of places [first, last) whose cells meet the
    // square of half side `range` around `p`; every point within `range` of `p` is in one.
    template <class F>
    void each_run_near(const glm::vec2& p, float range, F&& visit) const;

  private:
    int column_of(float x) const { return clamped((x - origin_.x) * per_metre_, columns_); }
    int row_of(float z) const { return clamped((z - origin_.y) * per_metre_, rows_); }
    // Whatever the point (far outside, or not a number), a cell of the grid.
    static int clamped(float at, int count) {
        if (!(at >= 0.0f)) return 0;
        return at < static_cast<float>(count) ? static_cast<int>(at) : count - 1;
    }

    glm::vec2 origin_{0.0f};
    float per_metre_ = 1.0f;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<int> first_;  // first place of each cell, one more at the end
    std::vector<int> cell_of_;
    std::vector<int> order_;
};

template <class F>
void NeighbourGrid::each_run_near(const glm::vec2& p, float range, F&& visit) const {
    if (order_.empty()) return;
    const int left = column_of(p.x - range);
    const int right = column_of(p.x + range);
    const int top = row_of(p.y + range);
    for (int row = row_of(p.y - range); row <= top; ++row) {
        const auto cells = static_cast<std::size_t>(row * columns_);
        const int first = first_[cells + static_cast<std::size_t>(left)];
        const int last = first_[cells + static_cast<std::size_t>(right) + 1];
        if (first < last) visit(first, last);
    }
}

}  // namespace lf
