#pragma once
// The room's feature points in patches of their surfaces, so that a camera tests a patch's four
// corners before its points: a patch wholly out of the view, or seen from behind its surface, holds no
// point the camera sees. The answer only says which points need their own test; it never drops one
// that the test would keep.
#include "platform/desktop/ar/SimulatedRoom.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

/// What a camera sees: room points in front of it, within range and within its picture.
struct CameraCone {
    glm::vec3 position{0.0f};
    glm::quat toCamera{1.0f, 0.0f, 0.0f, 0.0f}; ///< room to camera: the camera looks along +z
    float tanHalfWidth = 0, tanHalfHeight = 0;
    float nearDepth = 0, range = 0;
};

class FeaturePointCells {
public:
    explicit FeaturePointCells(const SimulatedRoom& room);

    /// Tests every patch against the camera; MaybeSeen and candidates answer for this camera until the
    /// next Look.
    void Look(const CameraCone& cone);
    /// False when the camera cannot see the point (by its index in the room's feature points).
    bool MaybeSeen(int point) const { return inView_[cellOf_[size_t(point)]] != 0; }
    /// The points MaybeSeen keeps, by index in ascending order.
    const std::vector<int>& candidates() const { return candidates_; }

private:
    struct Cell {
        std::array<glm::vec3, 4> corners{}; ///< of the rectangle that holds the cell's points
        glm::vec3 normal{0.0f};             ///< of its surface
        /// The cell's points as bits of 64-point words, from word firstWord on (a surface's points lie
        /// together, so a cell spans few words).
        size_t firstWord = 0;
        std::vector<uint64_t> words;
    };
    std::vector<Cell> cells_;
    std::vector<uint32_t> cellOf_;    ///< by point index
    std::vector<char> inView_;        ///< by cell, as of the last Look
    std::vector<uint64_t> seenWords_; ///< the points of the cells in view, as of the last Look
    std::vector<int> candidates_;
};

} // namespace platform
