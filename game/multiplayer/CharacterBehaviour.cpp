/*
 * Links a player's networked Character state to the CharacterObjectRegistry. On attaching, the
 * owner writes its name, level, server flag and version, and every copy registers callbacks that
 * carry changed properties into the registry. Name, colour and score also refresh what is on
 * screen, after the registry has been written.
 */
#include "game/multiplayer/CharacterBehaviour.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/LobbyPlayerList.h"
#include "game/multiplayer/MultiplayerScoreDisplay.h"
#include "game/multiplayer/NetworkStates.h"
#include "platform/device/Device.h"
#include "platform/net/NetworkLayer.h"

#include <array>

namespace game {
namespace {

using Registry = CharacterObjectRegistry;

// What a device reports when it does not know its own name.
constexpr std::array<std::string_view, 4> UNKNOWN_DEVICE_NAMES{"<unknown>", "<Unknown>", "unknown",
                                                               "Unknown"};

} // namespace

// Picks the name to show: a stored name other than the default wins, then the device's name, then
// the default. With nothing stored, a device called "Pixel" gives "Pixel", and one that reports
// "<unknown>" gives DEFAULT_NAME. The match is exact, so "UNKNOWN" would be taken as a real name.
std::string CharacterBehaviour::PlayerName(std::u16string_view storedName, std::string_view deviceName) {
    if (!storedName.empty() && storedName != PlayerPrefsHandler::DEFAULT_NAME)
        return engine::Utf8FromUtf16Lossy(storedName);
    for (std::string_view unknown : UNKNOWN_DEVICE_NAMES)
        if (deviceName == unknown) return engine::Utf8FromUtf16Lossy(PlayerPrefsHandler::DEFAULT_NAME);
    return std::string(deviceName);
}

void CharacterBehaviour::OnAttached(platform::net::NetworkEntity& entity) {
    if (!Character::Of(&entity)) {
        engine::Log::Error("CharacterBehaviour on an entity without a Character state");
        return;
    }
    // Set before RegisterCallbacks, which copies it into each callback.
    id_ = entity.networkId();
    // Only the owner publishes; the other copies just listen for its values.
    if (entity.IsOwner()) PublishOwnValues(entity);
    RegisterCallbacks(entity);
}

void CharacterBehaviour::PublishOwnValues(platform::net::NetworkEntity& entity) {
    const auto character = Character::Of(&entity);
    const auto* device = engine().Service<platform::Device>();
    // A phone without a device service knows no name of its own.
    const std::string deviceName = device ? device->DeviceName() : std::string(UNKNOWN_DEVICE_NAMES[2]);
    // A missing device name was replaced by "unknown" above, so PlayerName falls back to the
    // default name unless the player has stored one.
    character->Name(
        PlayerName(PlayerPrefsHandler::GetString_Encyrpted(PlayerPrefsHandler::USER_NAME), deviceName));
    character->Level(0);
    const auto* layer = engine().Service<platform::net::NetworkLayer>();
    // Without a network layer the player counts as no server.
    character->IsServer(layer && layer->IsServer());
    character->Version(engine::Application::version);
    engine::Log::Info("client entity has control");
}

void CharacterBehaviour::RegisterCallbacks(platform::net::NetworkEntity& entity) {
    using P = Character::Property;
    // The callbacks live in the entity and run only while it is attached; this behaviour may be gone.
    const engine::Ref<CharacterBehaviour> self(this);
    platform::net::NetworkEntity* e = &entity;
    const NetworkId id = id_;
    // The registry is updated even when the behaviour has gone, since id and entity are captured
    // apart from it; only the list refresh needs the behaviour.
    entity.AddCallback(P::Name, [self, e, id] {
        Registry::SetCharacterName(id, Character::Of(e)->Name());
        engine::Log::Info("OnChangeName");
        if (auto* behaviour = self.get()) behaviour->RefreshLobbyList();
    });
    entity.AddCallback(P::Color, [self, e, id] {
        Registry::SetCharacterColor(id, Character::Of(e)->Color());
        if (auto* behaviour = self.get()) behaviour->RefreshLobbyList();
    });
    // The order matters for a display that reads the registry: the new score is stored before the
    // display is told to update.
    entity.AddCallback(P::Score, [self, e, id] {
        Registry::UpdateCharacterScore(id, Character::Of(e)->Score());
        if (auto* behaviour = self.get())
            if (auto* display = behaviour->engine().Service<MultiplayerScoreDisplay>())
                display->UpdateScoreGui();
    });
    // This callback and the three below touch only the registry, so they capture no reference to
    // the behaviour.
    entity.AddCallback(P::RoundsWon,
                       [e, id] { Registry::UpdateCharacterRoundsWon(id, Character::Of(e)->RoundsWon()); });
    entity.AddCallback(P::HighScore,
                       [e, id] { Registry::UpdateCharacterHighScore(id, Character::Of(e)->HighScore()); });
    entity.AddCallback(P::IsServer,
                       [e, id] { Registry::UpdateCharacterIsServer(id, Character::Of(e)->IsServer()); });
    entity.AddCallback(P::Version,
                       [e, id] { Registry::UpdateCharacterVersion(id, Character::Of(e)->Version()); });
}

// Does nothing when the scene has no lobby list, so a name or colour may change outside the lobby
// too.
void CharacterBehaviour::RefreshLobbyList() const {
    if (auto* list = engine().FindObjectOfType<LobbyPlayerList>(true)) list->updateLobbyPlayerList();
}

} // namespace game
