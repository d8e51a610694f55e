#pragma once
// The game's seams onto a running network session, for real: the session itself (NetworkSession), the
// shot's entities and events (ShotNetworking), the intro's start event (IntroNetworking) and the size
// panel's ScaleScene (ScaleSceneSender). One object provides all four as engine services while it
// lives. It also binds every entity's replicated transform to the entity's object when it attaches,
// gives a started session its listener objects, and keeps a joining phone that has not entered the
// lobby out of the game scene the host launches.
#include "game/ar/ScaleSceneSender.h"
#include "game/modes/IntroNetworking.h"
#include "game/shot/ShotNetworking.h"
#include "platform/net/NetworkLayer.h"
#include "platform/net/NetworkSession.h"
#include "platform/net/SessionListener.h"

namespace engine {
class Engine;
}

namespace game {

class MultiplayerNetworking final : public platform::NetworkSession,
                                    public ShotNetworking,
                                    public IntroNetworking,
                                    public ScaleSceneSender,
                                    public platform::net::SessionListener {
public:
    /// Provides the services on the engine (the layer as platform::net::NetworkLayer too).
    MultiplayerNetworking(engine::Engine& engine, platform::net::NetworkLayer& layer);
    ~MultiplayerNetworking() override;
    MultiplayerNetworking(const MultiplayerNetworking&) = delete;
    MultiplayerNetworking& operator=(const MultiplayerNetworking&) = delete;

    // NetworkSession
    bool IsRunning() const override;
    bool IsServer() const override;
    void LoadSceneOnAllPhones(const std::string& sceneName) override;
    void Shutdown() override;

    // ShotNetworking
    engine::GameObject* CreateEntity(const engine::Template& tpl, const glm::vec3& position,
                                     const glm::quat& rotation) override;
    bool IsOwner(const engine::GameObject& object) const override;
    void SendActivateComboEvent(engine::GameObject& ball, int comboCount) override;
    std::optional<NetworkId> BallOwnerId(const engine::GameObject& ball) const override;
    std::optional<engine::Color> PlayerColor(NetworkId player) const override;
    void IncrementScore(float multiplier) override;
    void SendSmokeBonusEvent() override;
    void SendDestroyBonusEvent(engine::GameObject& bonus) override;
    void SendBonusCollected(engine::GameObject& marker) override;

    // IntroNetworking
    void SendActivateMultiplayerGamePanel() override;

    // ScaleSceneSender
    void SendScaleScene(SceneSizeState sceneSize) override;

    // SessionListener
    /// Gives the phone the session's listener objects (SessionWatch).
    void OnStartDone(bool ok) override;
    void OnEntityAttached(platform::net::NetworkEntity& entity) override;

    /// True once after this phone, still in the menu, joined a session whose host had already launched
    /// its game: the game cannot be joined any more (the session connection tells the player).
    bool TakeJoinedAfterLaunch();

private:
    /// Whether this phone follows the host's load of the network scene: the game scene only with a
    /// character of its own (a phone whose version check is pending or failed has none).
    bool FollowsSceneLoad(int sceneIndex);
    /// This phone's own character entity, when it has one.
    platform::net::NetworkEntity* OwnCharacter() const;

    engine::Engine& engine_;
    platform::net::NetworkLayer& layer_;
    bool joinedAfterLaunch_ = false;
};

} // namespace game
