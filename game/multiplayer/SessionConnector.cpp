/*
 * Runs hosting and joining as a chain of network callbacks. A host goes from StartServer through
 * OnStartDone, which names the session, to OnSessionCreated, which loads the lobby. A joining
 * phone goes from StartClient through the scanner to OnCapturedQR, and every later session list
 * update repeats the lookup in ConnectWithQR until a connect is issued. capturedQR and
 * sessionFound say where the join stands: a code without a found session means the search is still
 * on. Misses and failed connects draw on one attempt counter, which restarts the client when it is
 * used up.
 */
#include "game/multiplayer/SessionConnector.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LoadingScreenController.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/CameraQRScanner.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/NetworkScenes.h"
#include "game/services/TextLocalizer.h"
#include "game/ui/PanelShow.h"
#include "platform/device/Device.h"
#include "platform/net/NetworkLayer.h"
#include "platform/net/SessionRules.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace game {

// Static, so the name can still be read after the scene change that OnSessionCreated starts.
std::string SessionConnector::HostName;

platform::net::NetworkLayer* SessionConnector::Layer() const {
    return engine().Service<platform::net::NetworkLayer>();
}

void SessionConnector::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void SessionConnector::Start() {
    ListenTo(camQRScanner.get() ? camQRScanner.get() : engine().FindObjectOfType<CameraQRScanner>(true));
    ResetStatus();
}

void SessionConnector::OnDestroy() {
    // The connected lambda holds a bare this, so the connection must be cut before the object
    // goes.
    scannerConnection_.Disconnect();
}

void SessionConnector::ListenTo(CameraQRScanner* scanner) {
    camQRScanner = scanner;
    // OpenQRScanner comes through here each time; for the same scanner the existing connection
    // stays as it is.
    if (scanner == listenedScanner_) return;
    listenedScanner_ = scanner;
    scannerConnection_ =
        scanner ? scanner->onCapturedQR.Connect([this](const std::string& code) { OnCapturedQR(code); })
                : engine::Connection();
}

void SessionConnector::ResetStatus() {
    capturedQR.reset();
    sessionFound = false;
    QRCodeDecodeAttemptLeft = QRCodeDecodeAttempt;
    clientTryAgainCount = 1;
    CharacterObjectRegistry::EraseALL();
    CancelAllInvokes();
    StopAllTasks();
    ShutdownNetwork();
}

void SessionConnector::ShutdownNetwork() {
    if (auto* layer = Layer(); layer && layer->IsRunning()) layer->Shutdown();
}

void SessionConnector::StartServer() {
    // Must come before StartTask below, because it stops all tasks and would end the reachability
    // watch too.
    ResetStatus();
    Show(MultiPlayerMenu, false);
    ShowLoading(LocalizedText(engine(), "creating_match"));
    auto* layer = Layer();
    if (!layer) {
        engine::Log::Error("No networking layer to host a match with");
        return;
    }
    layer->StartServer(-1);
    StartTask(ConnectionReachability());
}

void SessionConnector::StartClient() {
    Show(MultiPlayerMenu, false);
    // Ends any running session first, so that StartClient on the layer begins from a stopped one.
    ResetStatus();
    auto* layer = Layer();
    if (!layer) {
        engine::Log::Error("No networking layer to join a match with");
        return;
    }
    layer->StartClient(-1);
    OpenQRScanner(true);
}

void SessionConnector::OpenQRScanner(bool open) {
    ListenTo(engine().FindObjectOfType<CameraQRScanner>(true));
    Show(MultiPlayerMenu, !open);
    Show(QRScannerMenu, open);
    if (auto* scanner = camQRScanner.get()) {
        scanner->scanQR = open;
        // Empties the slot so that a text decoded before this call does not stay there as the new
        // scan's result.
        scanner->scannedQRcode.Clear();
    } else {
        engine::Log::Warning("No QR scanner in the scene to read the session code with");
    }
}

void SessionConnector::TrytoGetQRCode() {
    OpenQRScanner(true);
}

void SessionConnector::OnCapturedQR(const std::string& code) {
    Play(qrFoundSound);
    ShowLoading(LocalizedText(engine(), "joining_match"));
    Show(QRScannerMenu, false);
    // Has to be set before the lookup: ConnectWithQR returns at once without a code, and the list
    // updates search only while one is set.
    capturedQR = code;
    // The relay is asked for this one code, not for a list of every session: the list searched here
    // holds it only once the relay's answer has come, as a session list update that searches again.
    if (auto* layer = Layer(); layer && layer->IsClient()) layer->SearchSession(code);
    // Looks at the list as it stands now. If the code is not in it yet, this check already counts
    // as the first miss.
    ConnectWithQR();
    StartTask(ConnectionReachability());
}

void SessionConnector::ConnectWithQR() {
    auto* layer = Layer();
    if (!layer || !capturedQR) return;
    // The session's public name is what the host put into its QR code.
    for (const platform::net::SessionListing& session : layer->SessionList()) {
        if (session.name != *capturedQR) continue;
        // A match that does not come through the relay is neither connected to nor counted as a
        // miss. sessionFound stays false, so the next list update looks again.
        if (!session.viaRelay) return;
        engine::Log::Info("Connecting session");
        layer->Connect(session);
        sessionFound = true;
        return;
    }
    CountFailedAttempt();
}

void SessionConnector::CountFailedAttempt() {
    // Tested before the decrement: misses one to eight take the counter from 8 to 0, and the ninth
    // finds 0 and restarts.
    if (QRCodeDecodeAttemptLeft <= 0) {
        engine::Log::Info("reset status");
        StartClientAgain();
        return;
    }
    --QRCodeDecodeAttemptLeft;
    engine::Log::Info("Connection Attempt Left " + std::to_string(QRCodeDecodeAttemptLeft));
}

// Does not use ResetStatus, which would forget the captured code, put the restart number back to 1
// and stop the running reachability watch.
void SessionConnector::StartClientAgain() {
    ++clientTryAgainCount;
    ShowLoading(LocalizedText(engine(), "connection_attempt") + " " + std::to_string(clientTryAgainCount));
    sessionFound = false;
    QRCodeDecodeAttemptLeft = QRCodeDecodeAttempt;
    CharacterObjectRegistry::EraseALL();
    CancelAllInvokes();
    auto* layer = Layer();
    if (!layer) return;
    if (layer->IsRunning()) layer->Shutdown();
    layer->StartClient(-1);
    // The earlier request belonged to the client just shut down, so the new one asks for the code
    // again.
    if (capturedQR) layer->SearchSession(*capturedQR);
}

void SessionConnector::OnStartDone(bool ok) {
    auto* layer = Layer();
    // Only a server that started well gets a name; a joining phone's start ends here.
    if (!ok || !layer || !layer->IsServer()) return;
    layer->SetServerSessionName(NewSessionName());
}

void SessionConnector::OnSessionCreated(const std::string& publicName) {
    engine::Log::Info("Server session created");
    HostName = publicName;
    GameStateTracker::gameMode = GameMode::Server;
    // Comes last, so that HostName and the game mode are already set when the lobby loads.
    if (auto* layer = Layer()) layer->LoadScene(NetworkScenes::IndexOf(SceneNames::LOBBY));
}

void SessionConnector::OnSessionListUpdated() {
    auto* layer = Layer();
    if (!layer) return;
    engine::Log::Info("Session list size: " + std::to_string(layer->SessionList().size()));
    // Once a connect is out, further list updates must not issue a second one;
    // ConnectAttemptFailed opens the search again.
    if (capturedQR && !sessionFound) ConnectWithQR();
}

void SessionConnector::OnConnected() {
    engine::Log::Info("Connected");
    PlayOverTheSceneChange(joinedSound);
}

void SessionConnector::OnDisconnected(const std::string& /*reason*/) {
    engine::Log::Info("Disconnected");
    // A relay lets a phone go that has joined no session for a while; one still scanning for a code, or
    // searching for the one it read, connects again and goes on.
    auto* layer = Layer();
    // Reconnects only for a phone that is still joining: the layer has stopped, no connect has
    // been issued, and there is a code to search for or a scanner panel on show.
    if (!layer || layer->IsRunning() || sessionFound || (!capturedQR && !IsShown(QRScannerMenu))) return;
    layer->StartClient(-1);
    if (capturedQR) layer->SearchSession(*capturedQR);
}

void SessionConnector::OnConnectFailed(const std::string& reason) {
    engine::Log::Info("Connection Failed");
    TellRefusal(reason);
}

void SessionConnector::OnSessionConnectFailed(const std::string& reason) {
    engine::Log::Info("Connection Failed");
    // A host turned away by the relay is told why and goes back to the menu. Other cases fall
    // through to the retry, which does nothing unless a connect was out, so a host with another
    // reason gets only the log line.
    if (auto* layer = Layer(); layer && layer->IsServer() && TellRefusal(reason)) return;
    ConnectAttemptFailed();
}

bool SessionConnector::TellRefusal(const std::string& reason) {
    namespace why = platform::net::reason;
    // Four reasons share two messages, since a limit on phones and one on sessions read the same
    // to the player. The reason must match the whole text.
    static constexpr std::array<std::pair<std::string_view, const char*>, 4> KEYS{{
        {why::RELAY_FULL, "relay_full"},
        {why::TOO_MANY_SESSIONS, "relay_full"},
        {why::TOO_MANY_FROM_NETWORK, "too_many_from_network"},
        {why::TOO_MANY_SESSIONS_FROM_NETWORK, "too_many_from_network"},
    }};
    for (const auto& [text, key] : KEYS) {
        if (reason != text) continue;
        engine::Log::Info("The relay turned this phone away: " + reason);
        CancelAllInvokes();
        // Stops a pending reachability watch, whose own message and return to the menu would cut
        // into this one. It must run before BackToMenuAfterRefusal is started below, or that task
        // would be stopped as well.
        StopAllTasks();
        if (auto* scanner = camQRScanner.get()) scanner->scanQR = false;
        Show(QRScannerMenu, false);
        ShowLoading(LocalizedText(engine(), key));
        StartTask(BackToMenuAfterRefusal());
        return true;
    }
    return false;
}

engine::Task SessionConnector::BackToMenuAfterRefusal() {
    co_await engine::WaitSeconds{NO_INTERNET_MESSAGE_SECONDS};
    // The layer may still be running after a refusal; it is shut down before the menu offers
    // hosting and joining again.
    if (auto* layer = Layer(); layer && layer->IsRunning()) layer->Shutdown();
    if (auto* loading = loadingScreen.get()) loading->gameObject().SetActive(false);
    Show(MultiPlayerMenu, true);
}

void SessionConnector::OnConnectRefused(const std::string& /*reason*/) {
    engine::Log::Info("Connection Failed");
    ConnectAttemptFailed();
}

void SessionConnector::ConnectAttemptFailed() {
    // Left set, sessionFound would stop every later search and hold the phone on "joining_match".
    if (!sessionFound) return;
    sessionFound = false;
    // A failed connect costs one attempt like a miss in the list, so with none left it restarts
    // the client at once.
    CountFailedAttempt();
}

void SessionConnector::Update() {
    auto* layer = Layer();
    if (!layer || !layer->IsRunning()) return;
    // Checked each frame, so whatever brings the main menu panel up also ends the session.
    if (IsShown(MainMenu)) {
        layer->Shutdown();
        return;
    }
    // The flag makes this a single write, on the first frame that finds the client connected.
    if (!modechanged && layer->IsClient() && layer->IsConnected()) {
        GameStateTracker::gameMode = GameMode::Client;
        modechanged = true;
    }
}

// Started on hosting and after a scan. With a connection it ends silently after 8 seconds; without
// one the message shows from second 8 to second 10, then the menu returns. A missing device
// service counts as no connection.
engine::Task SessionConnector::ConnectionReachability() {
    co_await engine::WaitSeconds{REACHABILITY_WAIT_SECONDS};
    const auto* device = engine().Service<platform::Device>();
    if (device && device->HasInternetConnection()) co_return;
    ShowLoading(LocalizedText(engine(), "check_your_internet"));
    co_await engine::WaitSeconds{NO_INTERNET_MESSAGE_SECONDS};
    if (auto* loading = loadingScreen.get()) loading->gameObject().SetActive(false);
    Show(MultiPlayerMenu, true);
}

void SessionConnector::ShowLoading(const std::string& message) {
    auto* loading = loadingScreen.get();
    if (!loading) return;
    loading->gameObject().SetActive(true);
    loading->SetMessage(message);
}

void SessionConnector::Play(const engine::ClipRef& clip) {
    if (auto* source = audioSource.get(); source && clip) source->PlayOneShot(clip);
}

void SessionConnector::PlayOverTheSceneChange(const engine::ClipRef& clip) {
    const auto* source = audioSource.get();
    if (!source || !clip) return;
    // The host's lobby loads in the same frame, and the menu's source would silence the sound with it.
    auto& object = engine().CreateObject("JoinedSoundSource");
    engine().DontDestroyOnLoad(object);
    auto& player = object.AddComponent<engine::AudioSource>();
    player.SetVolume(source->volume());
    player.PlayOneShot(clip);
    // The object outlives scene changes, so nothing else here would remove it; the delay lets the
    // clip play to its end first.
    engine().Destroy(&object, double(clip->length));
}

std::string SessionConnector::NewSessionName() {
    engine::Random& random = engine().random();
    const uint64_t high = random.Next(), low = random.Next();
    // A version 4 (random) GUID: the version nibble 4 and the variant bits 10.
    const uint64_t a = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The first mask clears bits 12 to 15 of a and sets them to 4, so low bits abcd become 4bcd.
    // Here the top two bits become 10: a leading f turns into 3, then b, and the fourth group
    // therefore starts with 8, 9, a or b.
    const uint64_t b = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // Groups of 8, 4, 4, 4 and 12 digits make 32, and four hyphens and the closing null bring it
    // to 37.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(a >> 32),
                  unsigned((a >> 16) & 0xFFFF), unsigned(a & 0xFFFF), unsigned(b >> 48),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace game
