#pragma once
// The local player's marker: it follows the AR camera (the thrower moves it), collects bonuses by
// walking into them and carries the smoke that covers the view after another player's smoke bonus.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameMode.h"

namespace game {

class Self : public engine::Component {
public:
    static constexpr float SMOKE_TIME = 10.0f; ///< seconds of smoke and of protection

    /// The smoke in front of the camera; hidden until a smoke bonus starts it.
    engine::Ref<engine::GameObject> smoke;
    /// The mode when the marker was created.
    GameMode gameMode = GameMode::Adventure;
    /// True for SMOKE_TIME after this player collected a smoke bonus: their own smoke stays hidden.
    bool isSmokeProtected = false;

    void Awake() override;
    /// In multiplayer a protected marker keeps its smoke hidden.
    void Update() override;

    /// Protects the marker for SMOKE_TIME; a second call restarts the time.
    void ProtectFromSmoke();
    /// Shows the smoke for SMOKE_TIME; a second call restarts the time.
    void ActivateSmokeTemporarily();

private:
    engine::TaskId protectionEnd_ = 0;
    engine::TaskId smokeEnd_ = 0;
};

} // namespace game
