/*
 * Turns finished game summaries into text, either compact JSON or an aligned table. Both forms
 * exist for one summary and for a list, and the list versions build on the same per-summary
 * helpers. Absent optional values become null in JSON and a dash in the table. The JSON path
 * rounds its fractional numbers first, while the table leaves that to its print formats.
 */
#include "apps/sim/SimSummary.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace dribbix::sim {
namespace {

// Hundredths of a second and tenths of a millisecond: enough to read, and the same on every run of a seed.
// Dividing by the whole number of steps gives the double nearest the decimal, which prints short.
double Rounded(double value, double stepsPerUnit) {
    // With 100 steps per unit, 12.3456 becomes 1235 and then 12.35.
    return std::round(value * stepsPerUnit) / stepsPerUnit;
}

// Both branches are spelled out as JSON values because the conditional needs one common type.
template <class T> nlohmann::ordered_json OrNull(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// The ordered type keeps keys in the order they are assigned here, where the default one would
// sort them by name.
nlohmann::ordered_json SummaryObject(const SimSummary& s) {
    nlohmann::ordered_json j;
    j["mode"] = s.mode;
    j["level"] = s.level;
    j["size"] = s.size;
    j["ball"] = s.ball;
    j["seed"] = s.seed;
    j["result"] = s.result;
    j["score"] = s.score;
    j["target"] = OrNull(s.target);
    j["stars"] = OrNull(s.stars);
    j["xp_gained"] = s.xpGained;
    // Rounding happens only when a time is present, so a missing one still reaches OrNull as
    // empty.
    j["time_left"] = OrNull(s.timeLeft ? std::optional<double>(Rounded(*s.timeLeft, 100)) : std::nullopt);
    j["throws"] = s.throws;
    j["baskets"] = s.baskets;
    j["bonuses"] = s.bonuses;
    j["frames"] = s.frames;
    j["wall_ms"] = Rounded(s.wallMs, 10);
    j["frame_us"] = Rounded(s.frameUs, 10);
    return j;
}

} // namespace

std::string SummaryJson(const SimSummary& summary) {
    return SummaryObject(summary).dump();
}

std::string SummaryJson(const std::vector<SimSummary>& levels) {
    // A single level is printed without the wrapper, so readers must accept both shapes.
    if (levels.size() == 1) return SummaryJson(levels.front());
    nlohmann::ordered_json j;
    // Set explicitly so that an empty list prints as [] and not null.
    j["levels"] = nlohmann::ordered_json::array();
    for (const SimSummary& level : levels)
        j["levels"].push_back(SummaryObject(level));
    return j.dump();
}

std::string SummaryTable(const std::vector<SimSummary>& levels) {
    std::string out;
    // Each table already ends in a newline, so one more between tables makes the blank line.
    for (const SimSummary& level : levels)
        out += (out.empty() ? "" : "\n") + SummaryTable(level);
    return out;
}

std::string SummaryTable(const SimSummary& s) {
    auto orDash = [](const auto& value) { return value ? std::to_string(*value) : std::string("-"); };
    // The dash stays in place unless a time overwrites it below.
    char timeLeft[32] = "-", wall[32], frame[32];
    if (s.timeLeft) std::snprintf(timeLeft, sizeof timeLeft, "%.2f s", *s.timeLeft);
    std::snprintf(wall, sizeof wall, "%.1f ms", s.wallMs);
    std::snprintf(frame, sizeof frame, "%.1f us", s.frameUs);
    // Built after the buffers are filled, since each row copies its text into its own string.
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"mode", s.mode},
        {"level", s.level},
        {"size", s.size},
        {"ball", s.ball},
        {"seed", std::to_string(s.seed)},
        {"result", s.result},
        {"score", std::to_string(s.score)},
        {"target", orDash(s.target)},
        {"stars", orDash(s.stars)},
        {"xp_gained", std::to_string(s.xpGained)},
        {"time_left", timeLeft},
        {"throws", std::to_string(s.throws)},
        {"baskets", std::to_string(s.baskets)},
        {"bonuses", std::to_string(s.bonuses)},
        {"frames", std::to_string(s.frames)},
        {"wall_ms", wall},
        {"frame_us", frame},
    };
    std::string out;
    // The longest keys have nine characters, so padding to ten keeps the values in one column.
    for (const auto& [key, value] : rows) {
        char line[160];
        std::snprintf(line, sizeof line, "%-10s %s\n", key, value.c_str());
        out += line;
    }
    return out;
}

} // namespace dribbix::sim
