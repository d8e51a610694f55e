/*
 * Runs two separate timers on the player's marker, one for the smoke and one for the protection
 * from it, and shares the protection through the marker's entity. The owning phone writes the flag
 * into the replicated state, and the other phones copy it back in a callback. A touched bonus is
 * remembered until the host's event answers it, and is then collected once.
 */
#include "game/shot/Self.h"

#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/multiplayer/WhileAlive.h"
#include "game/shot/BonusBehaviour.h"

namespace game {

void Self::Awake() {
    gameMode = GameStateTracker::gameMode;
    isSmokeProtected = false;
}

void Self::Update() {
    // Checked every frame, so smoke that ActivateSmokeTemporarily switches on during the
    // protection is hidden again at the next Update.
    if (IsMultiplayer(gameMode) && isSmokeProtected)
        if (auto* s = smoke.get()) s->SetActive(false);
}

void Self::ProtectFromSmoke() {
    engine::Log::Info("Protecting from smoke");
    SetProtected(true);
    // Without this cancel, a second call 6 s into the protection would still lose it at 10 s
    // instead of 16 s.
    CancelInvoke(protectionEnd_);
    protectionEnd_ = Invoke([this] { SetProtected(false); }, SMOKE_TIME);
}

void Self::SetProtected(bool value) {
    isSmokeProtected = value;
    if (auto state = SelfState::Of(entity_))
        if (entity_->IsOwner()) state->isSmokeProtected(value);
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

void Self::TouchedBonus(int32_t bonusID) {
    // Only one touch is kept: a newer one replaces a touch that is still unanswered.
    touchedBonus_ = bonusID;
}

void Self::OnAttached(platform::net::NetworkEntity& entity) {
    engine::Log::Info("Attaching self");
    const auto state = SelfState::Of(&entity);
    if (!state) {
        engine::Log::Error("A player marker entity without a marker state");
        return;
    }
    // Set before SetProtected below, which writes through entity_, so the owner's replicated flag
    // starts out false.
    entity_ = &entity;
    gameMode = GameStateTracker::gameMode;
    entity.BindTransform(SelfState::Property::Transform, gameObject());
    SetProtected(false);
    if (!entity.IsOwner())
        entity.AddCallback(SelfState::Property::isSmokeProtected,
                           WhileAlive(*this, &Self::ProtectionChanged));
}

void Self::OnDetached(platform::net::NetworkEntity&) {
    entity_ = nullptr;
}

void Self::ProtectionChanged() {
    if (auto state = SelfState::Of(entity_)) isSmokeProtected = state->isSmokeProtected();
}

void Self::OnEvent(const DestroyBonusEvent& event) {
    // Only the host hands bonuses out, and only to the marker's own phone.
    if (!event.fromServer() || !entity_ || !entity_->IsOwner()) return;
    if (!touchedBonus_) {
        engine::Log::Warning("The host gave this player a bonus the marker did not touch here");
        return;
    }
    const int32_t kind = *touchedBonus_;
    // Cleared before collecting, so a second event without a new touch ends in the warning above.
    touchedBonus_.reset();
    BonusBehaviour::Collect(engine(), kind);
}

} // namespace game
