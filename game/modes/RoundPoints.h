#pragma once
// Points of a basket for the round controllers.
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

/// The integer part of distanceFromRim × scoreMultiplier; 0 for a value that is not a positive number,
/// and at most the largest 32-bit score.
inline int32_t BasketPoints(float distanceFromRim, float scoreMultiplier) {
    const double points = std::trunc(double(distanceFromRim) * double(scoreMultiplier));
    if (!(points > 0)) return 0;
    if (points >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(points);
}

/// total + gained without passing the largest 32-bit value (a stored total may be anything).
inline int32_t AddPoints(int32_t total, int32_t gained) {
    const int64_t sum = int64_t(total) + int64_t(gained);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

} // namespace game
