/*
 * Looks up a ball's colours, gloss and glow by name in a fixed table.
 */
#include "apps/play/BallLooks.h"

#include <array>
#include <utility>

namespace dribbix::play {
namespace {

// Classic must stay first, since entry 0 is the fallback for unknown names.
const std::array<std::pair<std::string_view, BallLook>, 6> LOOKS{{
    {"Classic", {{0.93f, 0.45f, 0.13f}, {0.1f, 0.05f, 0.03f}, 0.25f, {0, 0, 0, 0}}},
    {"Creamy", {{0.98f, 0.9f, 0.76f}, {0.75f, 0.45f, 0.55f}, 0.45f, {0, 0, 0, 0}}},
    {"Ice", {{0.62f, 0.86f, 1.0f}, {0.92f, 0.98f, 1.0f}, 0.9f, {0.6f, 0.9f, 1.0f, 0.35f}}},
    {"Toxic", {{0.45f, 0.9f, 0.2f}, {0.12f, 0.25f, 0.05f}, 0.5f, {0.5f, 1.0f, 0.2f, 0.55f}}},
    {"Mighty", {{0.55f, 0.3f, 0.8f}, {0.95f, 0.8f, 0.3f}, 0.7f, {0.5f, 0.4f, 1.0f, 0.3f}}},
    {"Fury", {{0.9f, 0.12f, 0.1f}, {0.2f, 0.02f, 0.0f}, 0.45f, {1.0f, 0.45f, 0.0f, 0.6f}}},
}};

} // namespace

// The match is exact, so "ice" gives Classic. The reference points into the static table and stays
// valid while the program runs.
const BallLook& BallLookOf(std::string_view name) {
    for (const auto& [n, look] : LOOKS)
        if (n == name) return look;
    return LOOKS[0].second;
}

} // namespace dribbix::play
