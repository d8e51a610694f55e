#pragma once
// The music and click sounds of the scenes.
namespace engine {
class Engine;
}

namespace game {

/// The menu music: one persistent object; the copy of a later menu load removes itself.
void AddMenuMusic(engine::Engine& engine);
/// The play scene's theme music, which the Adventure round turns up and down.
void AddGamePlayMusic(engine::Engine& engine);
/// A click sound on every button built so far (call last in a scene build).
void AddClickSounds(engine::Engine& engine);

} // namespace game
