#pragma once
// The level table's scene objects, shared by the menu and the play scene.
namespace engine {
class Engine;
}

namespace game {

/// The level table "LevelDeterminer" with the hoop model of every level. Persistent: the copy a later
/// scene brings removes itself.
void AddLevelDeterminer(engine::Engine& engine);
/// The remote game data updater; it reads the remote values 2 s after the scene starts, into the level
/// table added before it.
void AddRemoteGameDataUpdater(engine::Engine& engine);

} // namespace game
