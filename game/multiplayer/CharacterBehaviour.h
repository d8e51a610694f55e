#pragma once
// The player character entity's behaviour, one per phone of the session. On the phone that owns it, the
// attach step publishes the player's name, level, server flag and application version; on every phone
// it registers one change callback per observed property, which copies the new value into the player
// registry's record (and refreshes an open lobby list, or the round's scoreboard).
#include "engine/core/Component.h"
#include "platform/net/NetSchema.h"
#include "platform/net/SessionListener.h"

#include <string>
#include <string_view>

namespace game {

class CharacterBehaviour : public engine::Component, public platform::net::EntityBehaviour {
public:
    /// The name a player goes by: the stored name, unless it is missing, empty or the default "Player";
    /// then the device's name, unless the device does not know its own ("unknown" and its forms): then
    /// "Player".
    static std::string PlayerName(std::u16string_view storedName, std::string_view deviceName);

    void OnAttached(platform::net::NetworkEntity& entity) override;

private:
    /// The owner's step: the state's Name, Level, IsServer and Version.
    void PublishOwnValues(platform::net::NetworkEntity& entity);
    void RegisterCallbacks(platform::net::NetworkEntity& entity);
    /// Refreshes the lobby's player list when the scene has one, shown or hidden behind the level list.
    void RefreshLobbyList() const;

    platform::net::NetworkId id_ = 0;
};

} // namespace game
