#pragma once
// The lobby scene's logic. When the scene has loaded: the host creates its player character, shows the
// session code as a QR code and opens its screen; a joining phone first checks that host and phone run
// compatible versions, then creates its character and opens its screen (a failed check keeps it on the
// loading screen with the reason). Character entities that attach or detach add or remove their players
// in the registry. The exit control leaves the session and returns to the menu.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/NetworkListeners.h"
#include "platform/net/PropertyValue.h"

#include <optional>
#include <string>

namespace game {

class LobbyController : public GlobalEventListener {
public:
    /// The version check's fixed texts.
    static constexpr const char* CHECKING_SERVER_VERSION = "Checking Server Version";
    static constexpr const char* CHECKING_VERSION = "checking version";

    engine::Ref<engine::GameObject> loadingScreen, serverScreen, clientScreen;
    /// Shows the session code on the host's screen.
    engine::Ref<engine::Image> QRimage;
    /// This phone's own Character entity, once created.
    std::optional<platform::net::NetworkId> myCharacter;

    void OnSceneLoadLocalDone(int sceneIndex, const std::string& sceneName) override;
    void OnEntityAttached(platform::net::NetworkEntity& entity) override;
    void OnEntityDetached(platform::net::NetworkEntity& entity) override;

    /// The exit control: detaches this phone's character, shuts the networking layer down and loads
    /// the main menu.
    void ExitFromLobby();
    /// The end of a passed version check: this phone joins the lobby as client.
    void GoAheadOpenLobby();
    /// The end of the QR step: the host's screen replaces the loading screen.
    void OpenServerScreen();

private:
    /// Waits for the server's player record and its version, then compares the first three characters
    /// of both versions.
    engine::Task CheckServerVersionAndGoAhead();
    /// After one frame, shows the code of id in QRimage and opens the server screen.
    engine::Task GenerateQR(std::string id);
    void CreateMyCharacter();
    void SetLoadingMessage(const std::string& message) const;
};

} // namespace game
