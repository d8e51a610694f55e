#pragma once
// What the shared-anchor tests share: a quiet log while phones play, and the alignment check.
#include "engine/core/Log.h"
#include "tests/anchor/AnchorMatch.h"

#include <gtest/gtest.h>
#include <string>

namespace anchortest {

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

/// The phone's hoop stands where the host's does, within the resolve's error.
inline void ExpectAligned(AnchorMatch& match, int phone) {
    SCOPED_TRACE("phone " + std::to_string(phone));
    const auto alignment = match.Alignment(phone);
    EXPECT_LE(alignment.errorCm, MAX_ERROR_CM);
    EXPECT_LE(alignment.errorDeg, MAX_ERROR_DEG);
}

} // namespace anchortest
