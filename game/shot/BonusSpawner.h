#pragma once
// Creates the bonus pick-ups of a timed round: at fixed moments, at random spots around the hoop.
#include "engine/core/Template.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

class BonusSpawner {
public:
    // Bonus kinds.
    static constexpr int32_t POINTS_ID = 0; ///< a points award with multiplier 3.5
    static constexpr int32_t TIME_ID = 1;   ///< +15 s on the Adventure clock
    static constexpr int32_t COMBO_ID = 2;  ///< the ball in hand becomes a combo ball
    static constexpr int32_t SMOKE_ID = 3;  ///< smoke over the other players' view (multiplayer)

    /// Called once per whole second with the whole seconds left: creates a bonus when currentTimeInt is
    /// k × ⌊totalTime ÷ (N + 1)⌋ for k = 1 … N (N = 2 in Adventure, 3 otherwise).
    static void TryCreatingBonus(engine::Engine& engine, int32_t currentTimeInt, int32_t totalTime,
                                 const engine::Template& bonus);
    /// Creates a bonus around the scene's hoop, named "Bonus"; never on a multiplayer client. Null when
    /// nothing was created.
    static engine::GameObject* CreateBonus(engine::Engine& engine, const engine::Template& bonus);
    /// A point drawn uniformly, x first, then y, then z.
    static glm::vec3 GetRandomPoint(engine::Engine& engine, float minX, float maxX, float minY, float maxY,
                                    float minZ, float maxZ);
    /// Adventure: points, time or combo; multiplayer: points, smoke or combo; uniformly.
    static int32_t GenerateBonusId(engine::Engine& engine);
};

} // namespace game
