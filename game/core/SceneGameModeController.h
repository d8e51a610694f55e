#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// Set-up of the play scene by mode: the multiplayer objects on in multiplayer; in single player a
/// network session left over from an earlier game is shut down.
class SceneGameModeController : public engine::Component {
public:
    /// The play scene's multiplayer objects, inactive by default.
    engine::Ref<engine::GameObject> multiPlayerKit;
    void Awake() override;
};

} // namespace game
