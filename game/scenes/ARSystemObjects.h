#pragma once
// The AR system every scene holds: the two AR roots, the selector that switches one of them on and
// the session-health controller. The first scene's copies persist; the copies of later scenes remove
// themselves, so any scene can be the first one (the platform's start, or a test).
namespace engine {
class Engine;
}

namespace game {

/// Adds the roots, then the selector (which needs them built before it) and the lifecycle controller.
void AddARSystemObjects(engine::Engine& engine);

} // namespace game
