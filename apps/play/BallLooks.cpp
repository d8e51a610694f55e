/*
 * Holds fixed tables of looks and finds entries by name: balls by exact match, decorations by the
 * start of the object's name. The lookups and AllLooks hand out references and pointers into these
 * tables, which stay valid while the program runs.
 */
#include "apps/play/BallLooks.h"

#include <array>
#include <utility>

namespace dribbix::play {
namespace {

using P = SkinPattern;

// Classic has to stay first, since index 0 is the fallback for unknown names and the look of a
// hoop's loose "ball".
const std::array<std::pair<std::string_view, BallLook>, 6> LOOKS{{
    {"Classic", {{0.93f, 0.45f, 0.13f}, {0.1f, 0.05f, 0.03f}, 0.25f, {0, 0, 0, 0}, P::Leather, true}},
    {"Creamy", {{0.98f, 0.9f, 0.76f}, {0.75f, 0.45f, 0.55f}, 0.45f, {0, 0, 0, 0}, P::Leather, true}},
    {"Ice", {{0.62f, 0.86f, 1.0f}, {0.92f, 0.98f, 1.0f}, 0.9f, {0.6f, 0.9f, 1.0f, 0.35f}, P::Frost, true}},
    {"Toxic",
     {{0.45f, 0.9f, 0.2f}, {0.12f, 0.25f, 0.05f}, 0.5f, {0.5f, 1.0f, 0.2f, 0.55f}, P::Blotches, true}},
    {"Mighty", {{0.55f, 0.3f, 0.8f}, {0.95f, 0.8f, 0.3f}, 0.7f, {0.5f, 0.4f, 1.0f, 0.3f}, P::Flakes, true}},
    {"Fury", {{0.9f, 0.12f, 0.1f}, {0.2f, 0.02f, 0.0f}, 0.45f, {1.0f, 0.45f, 0.0f, 0.6f}, P::Flames, true}},
}};

// By the hoop templates' names of their loose parts; the Classic hoop's "ball" is a classic ball.
const std::array<std::pair<std::string_view, BallLook>, 4> DECORATIONS{{
    {"pumpkin",
     {{1.0f, 0.48f, 0.05f}, {0.3f, 0.45f, 0.1f}, 0.35f, {1.0f, 0.5f, 0.1f, 0.3f}, P::Pumpkin, false}},
    {"snowball",
     {{0.95f, 0.97f, 1.0f}, {0.7f, 0.8f, 0.95f}, 0.2f, {0.8f, 0.9f, 1.0f, 0.15f}, P::Snow, false}},
    {"pinecone", {{0.5f, 0.3f, 0.15f}, {0.25f, 0.14f, 0.06f}, 0.15f, {0, 0, 0, 0}, P::Pinecone, false}},
    {"coconut", {{0.42f, 0.27f, 0.14f}, {0.12f, 0.07f, 0.04f}, 0.1f, {0, 0, 0, 0}, P::Coconut, false}},
}};

// Listed by hand, so a new look needs an entry here and a larger size; a size without its entry
// would leave a null pointer at the end.
const std::array<const BallLook*, 10> ALL{
    &LOOKS[0].second,       &LOOKS[1].second,      &LOOKS[2].second,       &LOOKS[3].second,
    &LOOKS[4].second,       &LOOKS[5].second,      &DECORATIONS[0].second, &DECORATIONS[1].second,
    &DECORATIONS[2].second, &DECORATIONS[3].second};

} // namespace

const BallLook& BallLookOf(std::string_view name) {
    // The comparison is case-sensitive: "ice" misses "Ice" and gets Classic.
    for (const auto& [n, look] : LOOKS)
        if (n == name) return look;
    return LOOKS[0].second;
}

const BallLook* DecorationLookOf(std::string_view objectName) {
    // Matching the start lets numbered parts share a look, so "pumpkin2" finds "pumpkin".
    for (const auto& [n, look] : DECORATIONS)
        if (objectName.starts_with(n)) return &look;
    if (objectName.starts_with("ball")) return &LOOKS[0].second;
    return nullptr;
}

std::span<const BallLook* const> AllLooks() {
    return ALL;
}

} // namespace dribbix::play
