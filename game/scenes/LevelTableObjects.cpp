#include "game/scenes/LevelTableObjects.h"

#include "engine/core/Engine.h"
#include "game/modes/LevelDeterminer.h"
#include "game/scenes/HoopTemplates.h"
#include "game/services/RemoteGameDataUpdater.h"

namespace game {

void AddLevelDeterminer(engine::Engine& engine) {
    auto& table = engine.CreateObject("LevelDeterminer").AddComponent<LevelDeterminer>();
    using L = LevelNames;
    table.classicHoop = HoopTemplate(L::LEVEL_CLASSIC_JUNIOR);
    table.classicSeniorHoop = HoopTemplate(L::LEVEL_CLASSIC_SENIOR);
    table.classicTorvelHoop = HoopTemplate(L::LEVEL_CLASSIC_TORVEL);
    table.forestHoop = HoopTemplate(L::LEVEL_FOREST_JUNIOR);
    table.forestSeniorHoop = HoopTemplate(L::LEVEL_FOREST_SENIOR);
    table.forestTorvelHoop = HoopTemplate(L::LEVEL_FOREST_TORVEL);
    table.winterHoop = HoopTemplate(L::LEVEL_WINTER_JUNIOR);
    table.winterSeniorHoop = HoopTemplate(L::LEVEL_WINTER_SENIOR);
    table.winterTorvelHoop = HoopTemplate(L::LEVEL_WINTER_TORVEL);
    table.halloweenHoop = HoopTemplate(L::LEVEL_HALLOWEEN_JUNIOR);
    table.halloweenSeniorHoop = HoopTemplate(L::LEVEL_HALLOWEEN_SENIOR);
    table.halloweenTorvelHoop = HoopTemplate(L::LEVEL_HALLOWEEN_TORVEL);
    table.beachHoop = HoopTemplate(L::LEVEL_BEACH_JUNIOR);
    table.beachSeniorHoop = HoopTemplate(L::LEVEL_BEACH_SENIOR);
    table.beachTorvelHoop = HoopTemplate(L::LEVEL_BEACH_TORVEL);
}

void AddRemoteGameDataUpdater(engine::Engine& engine) {
    engine.CreateObject("RemoteGameDataUpdater").AddComponent<RemoteGameDataUpdater>();
}

} // namespace game
