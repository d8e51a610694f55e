#pragma once
// What the menu decides and the play scene reads, kept across scene changes.
// Plain static fields, read and written directly; each phone of a process has its own (PhoneContext).
#include "game/core/GameMode.h"
#include "game/core/GameState.h"
#include "game/core/LevelData.h"
#include "game/core/SceneSizes.h"

#include <memory>

namespace game {

struct GameStateTracker {
    static inline GameState gameState = GameState::Navigating;
    static inline GameMode gameMode = GameMode::Adventure;
    /// Scale factor of the whole play scene; one of the SceneSizes values.
    static inline float sceneSize = SceneSizes::Outdoor;
    /// The level played in Adventure (the level table's record); null before any level was chosen.
    static inline std::shared_ptr<LevelData> levelData;

    /// Puts every field back to its value at program start (for tests that play several games).
    static void Reset();
};

} // namespace game
