#include "engine/navigation/neighbour_grid.h"

#include <cmath>

namespace lf {

void NeighbourGrid::bin(std::span<const glm::vec2> points, float cell) {
    order_.resize(points.size());
    cell_of_.resize(points.size());
    origin_ = glm::vec2(0.0f);
    per_metre_ = 0.0f;
    columns_ = 1;
    rows_ = 1;
    // The bounds of the points that are somewhere: one not a number, or infinitely far, is
    // put in a border cell.
    bool any = false;
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    for (const glm::vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        low = any ? glm::vec2{std::min(low.x, p.x), std::min(low.y, p.y)} : p;
        high = any ? glm::vec2{std::max(high.x, p.x), std::max(high.y, p.y)} : p;
        any = true;
    }
    if (any) {
        const double wide = static_cast<double>(high.x) - low.x;
        const double deep = static_cast<double>(high.y) - low.y;
        const double most_cells = 4.0 * static_cast<double>(points.size()) + 64.0;
        double side = cell > 0.0f ? cell : 1.0;
        while ((wide / side + 1.0) * (deep / side + 1.0) > most_cells) side *= 2.0;
        origin_ = low;
        per_metre_ = static_cast<float>(1.0 / side);
        columns_ = static_cast<int>(wide / side) + 1;
        rows_ = static_cast<int>(deep / side) + 1;
    }
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    first_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int c = row_of(points[i].y) * columns_ + column_of(points[i].x);
        cell_of_[i] = c;
        ++first_[static_cast<std::size_t>(c) + 1];
    }
    for (std::size_t c = 1; c <= cells; ++c) first_[c] += first_[c - 1];
    // Each cell's points in the order given: a cursor per cell, then the starts put back.
    for (std::size_t i = 0; i < points.size(); ++i) {
        order_[static_cast<std::size_t>(first_[static_cast<std::size_t>(cell_of_[i])]++)] =
            static_cast<int>(i);
    }
    for (std::size_t c = cells; c > 0; --c) first_[c] = first_[c - 1];
    first_[0] = 0;
}

}  // namespace lf
