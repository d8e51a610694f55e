#pragma once
#include <cstdint>

namespace engine {

/// Identity of a scene object or component within one Engine; never reused, so a stale id is detectable.
using ObjectId = uint64_t;
inline constexpr ObjectId kNoObject = 0;

} // namespace engine
