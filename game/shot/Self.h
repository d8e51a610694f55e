#pragma once
// The local player's marker: it follows the AR camera (the thrower moves it), collects bonuses by
// walking into them and carries the smoke that covers the view after another player's smoke bonus. In a
// network session it is an entity: the other phones see it where this player stands, with its smoke
// protection, and the host tells it through DestroyBonusEvent that a bonus it touched is its own.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameMode.h"
#include "game/multiplayer/NetworkListeners.h"

#include <cstdint>
#include <optional>

namespace game {

class Self : public EntityEventListener {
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

    /// This phone's marker walked into a bonus that the host decides about: its kind is kept until the
    /// host's answer.
    void TouchedBonus(int32_t bonusID);

    void OnAttached(platform::net::NetworkEntity& entity) override;
    void OnDetached(platform::net::NetworkEntity& entity) override;
    /// From the host, on this phone's own marker: the bonus it touched last is its own.
    void OnEvent(const DestroyBonusEvent& event) override;

private:
    void SetProtected(bool value);
    /// The isSmokeProtected callback: another phone's marker shows its player's protection.
    void ProtectionChanged();

    engine::TaskId protectionEnd_ = 0;
    engine::TaskId smokeEnd_ = 0;
    std::optional<int32_t> touchedBonus_;
    platform::net::NetworkEntity* entity_ = nullptr;
};

} // namespace game
