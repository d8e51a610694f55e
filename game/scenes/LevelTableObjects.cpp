/*
 * Puts the level table and the remote updater into the scene, and fills the table's hoop slots by
 * level name as soon as the component exists.
 */
#include "game/scenes/LevelTableObjects.h"

#include "engine/core/Engine.h"
#include "game/modes/LevelDeterminer.h"
#include "game/scenes/HoopTemplates.h"
#include "game/services/RemoteGameDataUpdater.h"

namespace game {

void AddLevelDeterminer(engine::Engine& engine) {
    auto& table = engine.CreateObject("LevelDeterminer").AddComponent<LevelDeterminer>();
    // The slot is dereferenced unchecked, so HoopOf must know the name of each level below
    // LEVEL_COUNT.
    for (int32_t level = 0; level < LevelDeterminer::LEVEL_COUNT; ++level)
        *table.HoopOf(LevelNames(level)) = HoopTemplate(LevelNames(level));
}

void AddRemoteGameDataUpdater(engine::Engine& engine) {
    engine.CreateObject("RemoteGameDataUpdater").AddComponent<RemoteGameDataUpdater>();
}

} // namespace game
