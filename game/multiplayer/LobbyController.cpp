/*
 * Drives the lobby from one scene-loaded callback that splits by role. The host creates its
 * character at once and runs GenerateQR, whose last step opens the server screen. A client runs
 * CheckServerVersionAndGoAhead, which polls the registry once a frame and creates its character
 * only after the version prefixes match. OnEntityAttached feeds Character entities into the
 * registry that this wait reads.
 */
#include "game/multiplayer/LobbyController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LevelLoader.h"
#include "game/core/LoadingScreenController.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/LobbyPlayerList.h"
#include "game/multiplayer/QRDecoderEncoder.h"
#include "game/multiplayer/SessionConnector.h"
#include "game/services/TextLocalizer.h"
#include "platform/net/NetworkLayer.h"
#include "platform/qr/QrCodec.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

using Registry = CharacterObjectRegistry;

/// The first three characters of a version text: its major and minor number for versions like 1.4.2.
std::string BigVersion(const std::string& version) {
    // 1.4.2 and 1.4.9 both give "1.4", so versions that differ only after the third character
    // count as equal. A shorter or empty text comes back whole, as substr clamps the length.
    return version.substr(0, 3);
}

/// The wall clock, to the millisecond (UTC).
std::string ClockText() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // time_t holds whole seconds, so the rest is taken from the full millisecond count: 12345678
    // ms modulo 1000 leaves 678.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms));
    return text;
}

bool IsCharacter(const platform::net::NetworkEntity& entity) {
    return entity.templateId() == int(EntityTemplates::Character);
}

} // namespace

void LobbyController::OnSceneLoadLocalDone(int /*sceneIndex*/, const std::string& sceneName) {
    if (sceneName != SceneNames::LOBBY) return;
    if (auto* screen = loadingScreen.get()) screen->SetActive(true);
    const auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (!layer || !layer->IsRunning()) {
        engine::Log::Warning("The lobby loaded without a network session");
        return;
    }
    if (layer->IsClient()) {
        // No character is created yet on this path: GoAheadOpenLobby does that after the check, so
        // a phone with a differing version adds no player.
        StartTask(CheckServerVersionAndGoAhead());
        return;
    }
    CreateMyCharacter();
    StartTask(GenerateQR(SessionConnector::HostName));
}

engine::Task LobbyController::CheckServerVersionAndGoAhead() {
    SetLoadingMessage(CHECKING_SERVER_VERSION);
    while (!Registry::ServerCharacter())
        co_await engine::NextFrame{};
    // The record may go (the host leaves) while this phone waits for its version.
    for (auto server = Registry::ServerCharacter(); !server || server->version.empty();
         server = Registry::ServerCharacter()) {
        SetLoadingMessage(CHECKING_VERSION);
        co_await engine::NextFrame{};
    }
    // The loop ended on a record with a version, and no co_await lies between that test and this
    // line, so the record can be read without another null check.
    const std::string serverBigVersion = BigVersion(Registry::ServerCharacter()->version);
    const std::string appBigVersion = BigVersion(engine::Application::version);
    engine::Log::Info("serverBigVersion: " + serverBigVersion);
    engine::Log::Info("appBigVersion: " + appBigVersion);
    // With the host on "1.3" and this phone on "1.4", the host's text sorts lower and
    // server_update_game is shown; the other way round it is you_update_game. The texts are
    // compared character by character, not as numbers.
    if (serverBigVersion == appBigVersion)
        GoAheadOpenLobby();
    else
        SetLoadingMessage(LocalizedText(engine(), serverBigVersion < appBigVersion ? "server_update_game"
                                                                                   : "you_update_game"));
}

void LobbyController::GoAheadOpenLobby() {
    GameStateTracker::gameMode = GameMode::Client;
    CreateMyCharacter();
    if (auto* screen = loadingScreen.get()) screen->SetActive(false);
    if (auto* screen = clientScreen.get()) screen->SetActive(true);
}

// id is taken by value because the coroutine outlives the call that starts it; a reference could
// dangle after the first co_await.
engine::Task LobbyController::GenerateQR(std::string id) {
    co_await engine::NextFrame{};
    engine::Log::Info("QR code from " + ClockText());
    const auto* codec = engine().Service<platform::QrCodec>();
    // Without a codec the texture stays null and the remaining steps still run, so the host's
    // screen opens even with no code to show.
    auto texture = codec ? QRDecoderEncoder::generateQR(*codec, id) : nullptr;
    if (!codec) engine::Log::Error("No QR encoder: the lobby shows no session code");
    if (auto* image = QRimage.get()) {
        image->sprite.texture = std::move(texture);
        // Point filtering keeps the edges of the code's squares hard when the texture is scaled;
        // smoothing would blur them.
        image->sprite.pointFilter = true;
    }
    engine::Log::Info("QR code until " + ClockText());
    OpenServerScreen();
}

void LobbyController::OpenServerScreen() {
    if (auto* screen = loadingScreen.get()) screen->SetActive(false);
    if (auto* screen = serverScreen.get()) screen->SetActive(true);
}

void LobbyController::CreateMyCharacter() {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    platform::net::NetworkEntity* entity =
        layer ? layer->Instantiate(int(EntityTemplates::Character), glm::vec3(0.0f), glm::quat(1, 0, 0, 0))
              : nullptr;
    // Keeps the id rather than the pointer, so that ExitFromLobby looks the entity up afresh and
    // copes with one that is already gone.
    if (entity) myCharacter = entity->networkId();
}

void LobbyController::OnEntityAttached(platform::net::NetworkEntity& entity) {
    if (IsCharacter(entity)) Registry::CreatePlayer(entity.networkId(), entity);
}

void LobbyController::OnEntityDetached(platform::net::NetworkEntity& entity) {
    if (!IsCharacter(entity)) return;
    // The record goes first, because the list refresh below reads the registry and would otherwise
    // still show the player who left.
    Registry::RemoveCharacter(entity.networkId());
    if (auto* list = engine().FindObjectOfType<LobbyPlayerList>(true)) list->updateLobbyPlayerList();
}

void LobbyController::ExitFromLobby() {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    // The detach comes before Shutdown, while the layer can still carry it.
    if (layer && myCharacter)
        if (platform::net::NetworkEntity* own = layer->FindEntity(*myCharacter)) layer->Detach(*own);
    if (layer) layer->Shutdown();
    LevelLoader(engine()).LoadMainMenu();
}

void LobbyController::SetLoadingMessage(const std::string& message) const {
    if (const auto* screen = loadingScreen.get())
        if (auto* loading = screen->GetComponent<LoadingScreenController>()) loading->SetMessage(message);
}

} // namespace game
