#include "game/shot/Self.h"

#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"

namespace game {

void Self::Awake() {
    gameMode = GameStateTracker::gameMode;
    isSmokeProtected = false;
}

void Self::Update() {
    if (IsMultiplayer(gameMode) && isSmokeProtected)
        if (auto* s = smoke.get()) s->SetActive(false);
}

void Self::ProtectFromSmoke() {
    engine::Log::Info("Protecting from smoke");
    isSmokeProtected = true;
    CancelInvoke(protectionEnd_);
    protectionEnd_ = Invoke([this] { isSmokeProtected = false; }, SMOKE_TIME);
}

void Self::ActivateSmokeTemporarily() {
    if (auto* s = smoke.get()) s->SetActive(true);
    CancelInvoke(smokeEnd_);
    smokeEnd_ = Invoke(
        [this] {
            if (auto* s = smoke.get()) s->SetActive(false);
        },
        SMOKE_TIME);
}

} // namespace game
