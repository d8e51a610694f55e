#pragma once
// The three scales of the play scene. Consumers compare GameStateTracker::sceneSize for exact
// equality with these values; any other value matches none of them.
#include <optional>

namespace game {

namespace SceneSizes {

inline constexpr float Table = 0.12f;
inline constexpr float Floor = 0.5f;
inline constexpr float Outdoor = 0.9f;

} // namespace SceneSizes

/// The scale of a SceneSizeState value received from another phone; nullopt outside 0..2.
constexpr std::optional<float> SceneSizeForState(int state) {
    switch (state) {
    case 0:
        return SceneSizes::Table;
    case 1:
        return SceneSizes::Floor;
    case 2:
        return SceneSizes::Outdoor;
    default:
        return std::nullopt;
    }
}

} // namespace game
