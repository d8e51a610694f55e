/*
 * Translates the game's calls into work for the network layer and answers the layer's callbacks.
 * Construction registers this object with the engine and the layer, and destruction takes each
 * registration back. Outgoing calls follow one pattern: find the entity if one is needed, create
 * an event, fill it, send it; an event the layer refuses is empty and skipped. Incoming control
 * arrives through the listener methods and the scene load filter, which looks for this phone's
 * character. The one piece of state kept here is the flag for a join that came too late.
 */
#include "game/multiplayer/MultiplayerNetworking.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkScenes.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/multiplayer/SessionWatch.h"
#include "game/shot/RoundScoring.h"

#include <utility>

namespace game {

// Engine and layer are held by reference and get raw pointers to this object, so both must outlive
// it.
MultiplayerNetworking::MultiplayerNetworking(engine::Engine& engine, platform::net::NetworkLayer& layer)
    : engine_(engine), layer_(layer) {
    engine_.ProvideService<platform::net::NetworkLayer>(&layer_);
    engine_.ProvideService<platform::NetworkSession>(this);
    engine_.ProvideService<ShotNetworking>(this);
    engine_.ProvideService<IntroNetworking>(this);
    engine_.ProvideService<ScaleSceneSender>(this);
    engine_.ProvideService<MultiplayerNetworking>(this);
    layer_.AddListener(this);
    // The filter captures this, so it has to be cleared before the object is gone.
    layer_.SetSceneLoadFilter([this](int sceneIndex) { return FollowsSceneLoad(sceneIndex); });
    CharacterObjectRegistry::UseNetworkLayer(&layer_);
}

// Mirrors the constructor: a registration added there needs its counterpart here, or the engine,
// the layer or the registry keeps a dangling pointer.
MultiplayerNetworking::~MultiplayerNetworking() {
    CharacterObjectRegistry::UseNetworkLayer(nullptr);
    layer_.SetSceneLoadFilter(nullptr);
    layer_.RemoveListener(this);
    engine_.ProvideService<platform::net::NetworkLayer>(nullptr);
    engine_.ProvideService<platform::NetworkSession>(nullptr);
    engine_.ProvideService<ShotNetworking>(nullptr);
    engine_.ProvideService<IntroNetworking>(nullptr);
    engine_.ProvideService<ScaleSceneSender>(nullptr);
    engine_.ProvideService<MultiplayerNetworking>(nullptr);
}

bool MultiplayerNetworking::IsRunning() const {
    return layer_.IsRunning();
}
bool MultiplayerNetworking::IsServer() const {
    return layer_.IsServer();
}

// Gives the caller no result: a name without an index, such as "Leaderboard" with -1, is logged
// and no phone changes scene.
void MultiplayerNetworking::LoadSceneOnAllPhones(const std::string& sceneName) {
    const int index = NetworkScenes::IndexOf(sceneName);
    if (index < 0) {
        engine::Log::Error("The scene '" + sceneName + "' is no network scene; not loaded on every phone");
        return;
    }
    layer_.LoadScene(index);
}

void MultiplayerNetworking::Shutdown() {
    layer_.Shutdown();
}

// Callers must expect null, both for a template without an id and when the layer creates no
// entity.
engine::GameObject* MultiplayerNetworking::CreateEntity(const engine::Template& tpl,
                                                        const glm::vec3& position,
                                                        const glm::quat& rotation) {
    const std::optional<int> id = EntityTemplateIdOf(tpl);
    if (!id) {
        engine::Log::Error("The template '" + tpl.name + "' carries no entity template id");
        return nullptr;
    }
    platform::net::NetworkEntity* entity = layer_.Instantiate(*id, position, rotation);
    return entity ? entity->gameObject() : nullptr;
}

// An object that has no network entity counts as not owned.
bool MultiplayerNetworking::IsOwner(const engine::GameObject& object) const {
    const platform::net::NetworkEntity* entity = layer_.EntityOf(object);
    return entity && entity->IsOwner();
}

void MultiplayerNetworking::SendActivateComboEvent(engine::GameObject& ball, int comboCount) {
    if (auto event = ActivateComboEvent::Create(layer_, layer_.EntityOf(ball))) {
        // The count is set before Send, which empties the event. The schema clamps it to 0..255,
        // so a combo of 300 would travel as 255.
        event.ComboCount(comboCount);
        event.Send();
    }
}

// An owner id of 0 means nobody owns the ball, so it gives the same empty result as a ball without
// a BallState.
std::optional<NetworkId> MultiplayerNetworking::BallOwnerId(const engine::GameObject& ball) const {
    const auto state = BallState::Of(layer_.EntityOf(ball));
    if (!state || state->OwnerId() == 0) return std::nullopt;
    return state->OwnerId();
}

std::optional<engine::Color> MultiplayerNetworking::PlayerColor(NetworkId player) const {
    // The player registry's record: the colour the host gave the player, as every phone knows it.
    const CharacterRecord record = CharacterObjectRegistry::GetCharacterViaEntityNetworkId(player);
    // An unknown player yields no colour rather than a default one, leaving the choice to the
    // caller.
    if (!record) return std::nullopt;
    return record->color;
}

void MultiplayerNetworking::IncrementScore(float multiplier) {
    // The scene's multiplayer round scores it, as the single-player rounds score theirs.
    if (auto* round = engine_.FindObjectOfType<RoundScoring>())
        round->IncrementScore(multiplier);
    else
        engine::Log::Warning("A multiplayer basket without a multiplayer round in the scene");
}

void MultiplayerNetworking::SendSmokeBonusEvent() {
    if (auto event = SmokeBonusEvent::Create(layer_)) event.Send();
}

// Uses the entity form of Create, so the event concerns this one bonus; without an attached entity
// nothing is sent.
void MultiplayerNetworking::SendDestroyBonusEvent(engine::GameObject& bonus) {
    if (auto event = DestroyBonusEvent::Create(layer_, layer_.EntityOf(bonus))) event.Send();
}

void MultiplayerNetworking::SendBonusCollected(engine::GameObject& marker) {
    SendDestroyBonusEvent(marker); // the same event, on the marker's entity
}

// The schema makes this event server-only, so on a client Create yields an empty object and the
// call does nothing.
void MultiplayerNetworking::SendActivateMultiplayerGamePanel() {
    if (auto event = ActivateMultiplayerGamePanel::Create(layer_)) event.Send();
}

// Also server-only; the schema clamps the size to 0..4, so a new SceneSizeState above 4 would need
// a wider range there.
void MultiplayerNetworking::SendScaleScene(SceneSizeState sceneSize) {
    if (auto event = ScaleScene::Create(layer_)) {
        event.SceneSize(int(sceneSize));
        event.Send();
    }
}

void MultiplayerNetworking::OnStartDone(bool ok) {
    if (ok) SessionWatch::Install(engine_, layer_);
}

void MultiplayerNetworking::OnEntityAttached(platform::net::NetworkEntity& entity) {
    engine::GameObject* object = entity.gameObject();
    if (!object) return;
    // Binding goes by property kind, not by name: a BallState entity gets "BallTransform" bound,
    // while a Character entity has no transform property and is left alone.
    for (const platform::net::PropertyDesc& p : entity.stateDesc().properties)
        if (p.kind == platform::net::PropertyKind::Transform) entity.BindTransform(p.name, *object);
}

// Runs as the layer's load filter; false keeps this phone in its current scene. The character is
// searched for only when the game scene is loaded, since other scenes are followed
// unconditionally.
bool MultiplayerNetworking::FollowsSceneLoad(int sceneIndex) {
    if (NetworkScenes::NameOf(sceneIndex) != SceneNames::LEVEL_CLASSIC || OwnCharacter()) return true;
    // A phone on the lobby's loading screen (its version check pending or failed) stays there; one
    // still in the menu came after the launch, and nothing it could wait for would let it in.
    if (engine_.activeSceneName() == SceneNames::MENU) {
        engine::Log::Warning("The host has already launched the game: this phone cannot join it");
        joinedAfterLaunch_ = true;
        return false;
    }
    engine::Log::Warning("Not in the lobby: the game is not joined and this phone stays where it is");
    return false;
}

// Reads and clears the flag in one step, so one late join is reported once: true on the first
// call, false on the next until another refusal sets it.
bool MultiplayerNetworking::TakeJoinedAfterLaunch() {
    return std::exchange(joinedAfterLaunch_, false);
}

// Both tests are needed: ownership alone would match whatever else this phone owns, and the
// template alone would match other players' characters.
platform::net::NetworkEntity* MultiplayerNetworking::OwnCharacter() const {
    for (platform::net::NetworkEntity* e : layer_.Entities())
        if (e->IsOwner() && e->templateId() == int(EntityTemplates::Character)) return e;
    return nullptr;
}

} // namespace game
