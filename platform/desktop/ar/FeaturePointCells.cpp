#include "platform/desktop/ar/FeaturePointCells.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform {
namespace {

// Side of a patch, metres: a few dozen patches in the standard room.
constexpr float CELL_SIZE = 1.5f;
// How far past a limit all four corners must lie, metres: far more than the rounding in the points'
// own positions and in the camera's view of them.
constexpr float MARGIN = 1e-3f;
constexpr int LIMITS = 7;

} // namespace

FeaturePointCells::FeaturePointCells(const SimulatedRoom& room) {
    const auto& surfaces = room.surfaces();
    const auto& points = room.featurePoints();
    std::vector<glm::ivec2> grid(surfaces.size());
    std::vector<size_t> firstCell(surfaces.size());
    size_t cellCount = 0;
    for (size_t s = 0; s < surfaces.size(); ++s) {
        const glm::vec2 side = 2.0f * surfaces[s].halfExtents;
        grid[s] = {std::max(1, int(std::ceil(side.x / CELL_SIZE))),
                   std::max(1, int(std::ceil(side.y / CELL_SIZE)))};
        firstCell[s] = cellCount;
        cellCount += size_t(grid[s].x) * size_t(grid[s].y);
    }

    // Each cell's rectangle is the tightest one about its points, in its surface's coordinates.
    std::vector<glm::vec2> low(cellCount, glm::vec2(INFINITY)), high(cellCount, glm::vec2(-INFINITY));
    cellOf_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t s = size_t(points[i].surface);
        const SimulatedSurface& surface = surfaces[s];
        const glm::vec2 local = surface.LocalCoordinates(points[i].position);
        const glm::vec2 share = (local + surface.halfExtents) / glm::max(2.0f * surface.halfExtents, 1e-6f);
        const int x = std::clamp(int(share.x * float(grid[s].x)), 0, grid[s].x - 1);
        const int z = std::clamp(int(share.y * float(grid[s].y)), 0, grid[s].y - 1);
        const size_t cell = firstCell[s] + size_t(z) * size_t(grid[s].x) + size_t(x);
        low[cell] = glm::min(low[cell], local);
        high[cell] = glm::max(high[cell], local);
        cellOf_[i] = uint32_t(cell);
    }
    cells_.resize(cellCount);
    for (size_t s = 0; s < surfaces.size(); ++s)
        for (size_t cell = firstCell[s]; cell < firstCell[s] + size_t(grid[s].x) * size_t(grid[s].y);
             ++cell) {
            if (low[cell].x > high[cell].x) continue; // no point in it
            const SimulatedSurface& surface = surfaces[s];
            cells_[cell].corners = {surface.PointAt(low[cell]), surface.PointAt({high[cell].x, low[cell].y}),
                                    surface.PointAt(high[cell]),
                                    surface.PointAt({low[cell].x, high[cell].y})};
            cells_[cell].normal = surface.normal();
        }
    inView_.assign(cellCount, 0);
    seenWords_.assign((points.size() + 63) / 64, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        Cell& cell = cells_[cellOf_[i]];
        const size_t word = i / 64;
        if (cell.words.empty()) cell.firstWord = word;
        cell.words.resize(word - cell.firstWord + 1, 0);
        cell.words[word - cell.firstWord] |= uint64_t(1) << (i % 64);
    }
}

void FeaturePointCells::Look(const CameraCone& cone) {
    // A matrix turns faster than the quaternion; its rounding is far inside the margin.
    const glm::mat3 toCamera = glm::mat3_cast(cone.toCamera);
    for (size_t c = 0; c < cells_.size(); ++c) {
        // Each limit is linear in the room point and above zero where the camera cannot see it: behind or
        // too near, too far, off each side of the picture, or on a surface seen from behind. Corners all
        // past one limit put every point of the rectangle past it.
        std::array<float, LIMITS> least;
        least.fill(INFINITY);
        for (const glm::vec3& corner : cells_[c].corners) {
            const glm::vec3 local = toCamera * (corner - cone.position);
            const std::array<float, LIMITS> past{cone.nearDepth - local.z,
                                                 local.z - cone.range,
                                                 local.x - local.z * cone.tanHalfWidth,
                                                 -local.x - local.z * cone.tanHalfWidth,
                                                 local.y - local.z * cone.tanHalfHeight,
                                                 -local.y - local.z * cone.tanHalfHeight,
                                                 glm::dot(corner - cone.position, cells_[c].normal)};
            for (int k = 0; k < LIMITS; ++k)
                least[size_t(k)] = std::min(least[size_t(k)], past[size_t(k)]);
        }
        inView_[c] = std::all_of(least.begin(), least.end(), [](float beyond) { return beyond <= MARGIN; });
    }
    // The points of the cells in view, in index order, without visiting every point of the room.
    std::fill(seenWords_.begin(), seenWords_.end(), 0);
    for (size_t c = 0; c < cells_.size(); ++c)
        if (inView_[c])
            for (size_t w = 0; w < cells_[c].words.size(); ++w)
                seenWords_[cells_[c].firstWord + w] |= cells_[c].words[w];
    candidates_.clear();
    for (size_t w = 0; w < seenWords_.size(); ++w)
        for (uint64_t bits = seenWords_[w]; bits != 0; bits &= bits - 1)
            candidates_.push_back(int(w * 64 + size_t(std::countr_zero(bits))));
}

} // namespace platform
