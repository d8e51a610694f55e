#pragma once
// The outcome of one headless game, printed as one JSON object or as a short table; a run of several
// Adventure levels prints one such summary per level.
#include "apps/sim/SimOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dribbix::sim {

struct SimSummary {
    std::string mode;  ///< "adventure" or "freestyle"
    std::string level; ///< the level played
    std::string size;
    std::string ball;
    uint64_t seed = 0;
    std::string result; ///< "success" or "fail"; "done" in Free Style
    int32_t score = 0;
    /// Adventure only (null in the JSON, "-" in the table, for Free Style).
    std::optional<int32_t> target, stars;
    std::optional<double> timeLeft; ///< seconds on the clock when the round ended
    int64_t xpGained = 0;
    int throws = 0, baskets = 0, bonuses = 0;
    int64_t frames = 0;
    double wallMs = 0;
    /// Mean wall time of one frame, microseconds: wallMs over frames.
    double frameUs = 0;
};

/// One JSON object with the keys mode, level, size, ball, seed, result, score, target, stars, xp_gained,
/// time_left, throws, baskets, bonuses, frames, wall_ms, frame_us.
std::string SummaryJson(const SimSummary& summary);
/// The same as a two-column table, one key a line.
std::string SummaryTable(const SimSummary& summary);
/// One level: its object as above; several: {"levels": [one object per level]}.
std::string SummaryJson(const std::vector<SimSummary>& levels);
/// The levels' tables, a blank line between two.
std::string SummaryTable(const std::vector<SimSummary>& levels);

} // namespace dribbix::sim
