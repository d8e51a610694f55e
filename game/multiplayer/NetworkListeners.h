#pragma once
// The two listener bases of the schema, with an empty handler for every event of their form; a
// listener overrides the ones it handles. A GlobalEventListener is a component that hears every global
// event and every session notice while it is active; an EntityEventListener sits on an entity's root
// object and hears that entity's events, attach and detach.
#include "engine/core/Component.h"
#include "game/multiplayer/NetworkEvents.h"
#include "platform/net/SessionListener.h"

namespace game {

class GlobalEventListener : public engine::Component, public platform::net::SessionListener {
public:
    void OnGlobalEvent(const platform::net::NetworkEvent& event) final;

    virtual void OnEvent(const LogEvent&) {}
    virtual void OnEvent(const LobbyCountdown&) {}
    virtual void OnEvent(const LobbyPlayerKick&) {}
    virtual void OnEvent(const ScaleScene&) {}
    virtual void OnEvent(const AnchorResolved&) {}
    virtual void OnEvent(const SetColor&) {}
    virtual void OnEvent(const ActivateMultiplayerGamePanel&) {}
    virtual void OnEvent(const MultiPlayerGamePlay&) {}
    virtual void OnEvent(const ActivateComboEvent&) {}
    virtual void OnEvent(const DestroyBonusEvent&) {}
    virtual void OnEvent(const MultiplayerResetGame&) {}
    virtual void OnEvent(const SmokeBonusEvent&) {}
    virtual void OnEvent(const FinalScore&) {}
};

class EntityEventListener : public engine::Component, public platform::net::EntityBehaviour {
public:
    void OnEntityEvent(const platform::net::NetworkEvent& event) final;

    virtual void OnEvent(const LogEvent&) {}
    virtual void OnEvent(const LobbyCountdown&) {}
    virtual void OnEvent(const LobbyPlayerKick&) {}
    virtual void OnEvent(const AnchorResolved&) {}
    virtual void OnEvent(const FlashColorEvent&) {}
    virtual void OnEvent(const ActivateComboEvent&) {}
    virtual void OnEvent(const DestroyBonusEvent&) {}
    virtual void OnEvent(const MultiplayerResetGame&) {}
    virtual void OnEvent(const SmokeBonusEvent&) {}
};

} // namespace game
