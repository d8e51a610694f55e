#pragma once
// Handles the AR tracking service hands out. Opaque values, compared only for equality; 0 is none.
#include <cstdint>

namespace platform {

/// A detected plane or a feature point.
using TrackableId = uint64_t;
/// A local anchor of the running session.
using AnchorId = uint64_t;

inline constexpr TrackableId NO_TRACKABLE = 0;
inline constexpr AnchorId NO_ANCHOR = 0;

} // namespace platform
