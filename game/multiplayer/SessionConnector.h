#pragma once
// Hosting and joining a session from the main menu. The host starts the networking layer as server,
// names its session with a random GUID and loads the lobby on every phone. A joining phone starts as a
// client, scans the host's QR code and looks the code up in the relay's session list at every list
// update: eight misses are only counted, the ninth restarts the client (the restart number is shown),
// and this repeats until the session is found. A reachability watch sends the player back to the
// multiplayer menu when the phone has no connection. Showing the main menu panel ends any session.
#include "engine/audio/Audio.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/multiplayer/NetworkListeners.h"

#include <optional>
#include <string>

namespace platform::net {
class NetworkLayer;
}

namespace game {

class CameraQRScanner;
class LoadingScreenController;

class SessionConnector : public GlobalEventListener {
public:
    /// Session-list checks a joining phone makes after a scan before it restarts its client.
    static constexpr int QRCodeDecodeAttempt = 8;
    /// Seconds after hosting or a scan until the connection is checked, and the message shows before the
    /// multiplayer menu is back.
    static constexpr double REACHABILITY_WAIT_SECONDS = 8.0;
    static constexpr double NO_INTERNET_MESSAGE_SECONDS = 2.0;

    int QRCodeDecodeAttemptLeft = QRCodeDecodeAttempt;
    /// Client restarts, shown to the player; the first restart shows 2.
    int clientTryAgainCount = 1;
    /// The session code read from the QR code.
    std::optional<std::string> capturedQR;
    /// A connect to the matching session has been issued.
    bool sessionFound = false;
    /// The name of the session this phone hosts (the lobby encodes it into its QR code). Per phone.
    static std::string HostName;
    /// The game mode has been switched to Client after connecting.
    bool modechanged = false;

    engine::Ref<CameraQRScanner> camQRScanner;
    engine::Ref<engine::GameObject> MainMenu, MultiPlayerMenu, QRScannerMenu;
    engine::Ref<LoadingScreenController> loadingScreen;
    engine::ClipRef qrFoundSound, joinedSound;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Forgets the scan and the counters, empties the player registry, stops the pending steps and
    /// ends a running session.
    void ResetStatus();
    /// The host button.
    void StartServer();
    /// The join button.
    void StartClient();
    /// Shows the scanner panel (open) or the multiplayer menu (not open) and switches scanning with it.
    void OpenQRScanner(bool open);
    /// The scanner panel's try-again control.
    void TrytoGetQRCode();
    /// The shut-down action: ends the session when one runs.
    void ShutdownNetwork();
    /// A code read by the scanner.
    void OnCapturedQR(const std::string& code);
    /// Looks the captured code up in the session list and connects, or counts a miss.
    void ConnectWithQR();
    /// Starts the client afresh and shows the restart number; the captured code stays.
    void StartClientAgain();

    // Session notices.
    void OnStartDone(bool ok) override;
    void OnSessionCreated(const std::string& publicName) override;
    void OnSessionListUpdated() override;
    void OnConnected() override;
    void OnDisconnected(const std::string& reason) override;
    void OnConnectFailed(const std::string& reason) override;
    void OnSessionConnectFailed(const std::string& reason) override;
    void OnConnectRefused(const std::string& reason) override;

private:
    platform::net::NetworkLayer* Layer() const;
    /// A session-list check that found no session under the code.
    void CountFailedAttempt();
    /// A connect issued after a match was refused or failed: the search goes on as after a miss.
    void ConnectAttemptFailed();
    void ShowLoading(const std::string& message);
    void Play(const engine::ClipRef& clip);
    /// Plays the clip as audioSource would, on a source of its own that lasts as long as the clip.
    void PlayOverTheSceneChange(const engine::ClipRef& clip);
    engine::Task ConnectionReachability();
    /// A relay that turned this phone away says why (full, too many phones or sessions from the phone's
    /// network): the reason is shown, then the multiplayer menu comes back. False for other failures.
    bool TellRefusal(const std::string& reason);
    engine::Task BackToMenuAfterRefusal();
    /// The 36-character lower-case text of a random GUID, drawn from the phone's seeded source.
    std::string NewSessionName();
    void ListenTo(CameraQRScanner* scanner);

    engine::Connection scannerConnection_;
    const CameraQRScanner* listenedScanner_ = nullptr;
};

} // namespace game
