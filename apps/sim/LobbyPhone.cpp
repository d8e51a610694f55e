/*
 * Plays one phone by tapping its interface and judges the outcome from what the game then shows.
 * Each turn either lifts the finger or acts by the current stage, runs one frame, lets a decode
 * finish, and then moves the stage on from what the frame brought. Methods that read or step the
 * game enter this phone's context first, and the private helpers rely on their caller having done
 * so. A joining phone stays at the multiplayer menu until it has been given a host to look at.
 */
#include "apps/sim/LobbyPhone.h"

#include "apps/AppContext.h"
#include "apps/GameSetup.h"
#include "apps/sim/DecodeWait.h"
#include "apps/sim/SimPhone.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasPicture.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widgets.h"
#include "game/core/LoadingScreenController.h"
#include "game/multiplayer/CameraQRScanner.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/LobbyController.h"
#include "game/multiplayer/LobbyPlayer.h"
#include "game/multiplayer/LobbyPlayerList.h"
#include "game/multiplayer/SessionConnector.h"
#include "platform/desktop/camera/SimulatedPhoneCamera.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/l10n/Localization.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace dribbix::sim {
namespace {

using Registry = game::CharacterObjectRegistry;

// The other phone's screen as the camera fetches it: half the screen's pixels each way, still finer
// than the camera sees it from 20 cm.
constexpr int SCREEN_PICTURE_DIVISOR = 2;
// The keys of the messages a failed version check leaves on the loading screen.
constexpr const char* VERSION_MESSAGES[] = {"server_update_game", "you_update_game"};

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

double Milliseconds(double seconds) {
    return seconds * 1000.0;
}

} // namespace

LobbyPhone::LobbyPhone(const LobbyPhoneSetup& setup, const GameOptions& options) : setup_(setup) {
    AppContext app;
    app.dataDir = setup.dataDir.string();
    app.leaderboardUser = options.deviceName;
    app.relay = setup.relay;
    In([&] {
        // Either failure leaves game_ empty, and the single throw after the block covers both.
        if (!app.Prepare()) return;
        game_ = Game::Create(app, options);
        if (!game_) return;
        hand_ = std::make_unique<SimPhone>(game_->engine(), game_->ar());
        pointer_ = std::make_unique<engine::PointerRouter>(game_->engine());
    });
    if (!game_)
        throw std::runtime_error("phone " + std::to_string(setup.index) + ": no game in " + app.dataDir);
}

LobbyPhone::~LobbyPhone() {
    In([&] {
        // The handler captures this phone, so it is cut before anything else goes. The pointer and
        // the hand follow, as both were built on the engine that the game owns.
        scanned_.Disconnect();
        pointer_.reset();
        hand_.reset();
        game_.reset();
        camera_.reset(); // after the engine that was given it
    });
}

engine::Engine& LobbyPhone::engine() {
    return game_->engine();
}

void LobbyPhone::HoldCameraTo(PhoneInView phone) {
    inView_ = std::move(phone);
}

void LobbyPhone::Launch() {
    In([&] { game_->Launch(); });
}

engine::RgbImage LobbyPhone::ScreenPicture(int width, int height) {
    return In([&] { return engine::DrawCanvasPicture(engine(), width, height); });
}

// The image only decides whether there is a code to see: it needs a texture and an active object.
// The name itself is taken from the connector, not read out of the picture.
std::string LobbyPhone::ShownCode() {
    return In([&]() -> std::string {
        const auto* lobby = engine().FindObjectOfType<game::LobbyController>();
        const engine::Image* code = lobby ? lobby->QRimage.get() : nullptr;
        if (!code || !code->sprite.texture || !code->gameObject().activeInHierarchy()) return {};
        return game::SessionConnector::HostName;
    });
}

// True means the finger went down, not that the control has reacted; the release comes in the next
// turn, at the same point. On false the caller keeps its stage and so tries again.
bool LobbyPhone::Tap(const std::string& name) {
    engine::GameObject* control = engine().Find(name);
    if (!control) return false;
    std::string why;
    const std::optional<glm::vec2> point = engine::TapPoint(engine(), *control, why);
    if (!point) return false; // covered while a panel opens: tried again next turn
    pointer_->Pointer(engine::TouchPhase::Began, *point);
    liftAt_ = point;
    return true;
}

// Each join draws another pose, yet the same seed repeats the same series. The seed is multiplied
// first because a plain sum would give seed 1 at join 2 and seed 2 at join 1 the same draw.
void LobbyPhone::HoldCamera() {
    const platform::HeldCameraPose pose =
        platform::HeldCameraPose::Draw(setup_.seed * 0x9E3779B97F4A7C15ull + uint64_t(++joins_));
    // The engine was given a plain pointer to this camera, so a later join changes its pose
    // instead of replacing the object.
    if (camera_) {
        camera_->Hold(pose);
        return;
    }
    camera_ = std::make_unique<platform::SimulatedPhoneCamera>(
        engine(),
        [this]() -> engine::RgbImage {
            // Before a host is set the camera sees an empty picture.
            if (!inView_.screen) return {};
            // The host's screen is a phone's like this one.
            const engine::Screen& screen = engine().screen();
            return inView_.screen(screen.width / SCREEN_PICTURE_DIVISOR,
                                  screen.height / SCREEN_PICTURE_DIVISOR);
        },
        pose);
    // Ownership stays with this phone, which is why the destructor frees the camera only after the
    // game.
    engine().ProvideService<platform::CameraPictureSource>(camera_.get());
}

void LobbyPhone::Turn() {
    In([&] {
        // A turn that lifts the finger does nothing else for the player, so a press spans exactly
        // one frame.
        if (liftAt_) {
            pointer_->Pointer(engine::TouchPhase::Ended, *liftAt_);
            liftAt_.reset();
        } else {
            Act();
        }
        hand_->Apply();
        // Looked up before the step: the frame that opens the scan is not timed, the one that
        // closes it is.
        const auto* scanning = engine().FindObjectOfType<game::CameraQRScanner>(true);
        const bool timed = scanning && scanning->scanQR;
        const auto frameStart = std::chrono::steady_clock::now();
        engine().Step(engine().fixedFrameTime);
        if (timed) {
            // Taken before the wait for the decode below, so that wait is not part of the frame's
            // cost.
            scanFrameSeconds_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
            ++scanFrames_;
        }
        // The decode this frame started ends within it.
        FinishDecodeInFlight(engine());
        Observe();
    });
}

// The stage advances only after a tap that landed. Closing the welcome message or the info panel
// leaves it unchanged, so the next free turn looks at the same menu again.
void LobbyPhone::Act() {
    switch (stage_) {
    case Stage::Menu:
        // The first start asks to close the welcome message.
        if (engine().Find("WelcomeMessage"))
            Tap("WelcomeCloseButton");
        else if (engine().Find("MainButtons") && Tap("MultiplayerButton"))
            stage_ = Stage::Multiplayer;
        break;
    case Stage::Multiplayer:
        if (engine().Find("MultiplayerInfo")) {
            Tap("MultiInfoCloseButton");
        } else if (host()) {
            // The host has nothing to scan and goes straight to waiting for its lobby.
            if (Tap("HostButton")) stage_ = Stage::Joining;
        } else if (inView_.showsCode && inView_.showsCode() && Tap("JoinButton")) {
            // The player holds the phone anew in front of the host's screen for each join.
            HoldCamera();
            // The camera is in place before this turn's frame, and the Join button is released
            // only in the next turn, so the scanner finds it when it opens.
            stage_ = Stage::Scanning;
        }
        break;
    // Nothing to press from here on; Observe moves these stages.
    case Stage::Scanning:
    case Stage::Joining:
    case Stage::InLobby:
        break;
    }
}

void LobbyPhone::Observe() {
    const double now = engine().time().time;
    if (auto* scanner = engine().FindObjectOfType<game::CameraQRScanner>(true)) {
        // Copied every frame, so the last count remains when there is no scanner to ask any more.
        decodeAttempts_ = scanner->decodeAttempts();
        // The start time also guards the connection: it is set once, so the handler is connected
        // once, and only the first code read sets scanMs_.
        if (stage_ == Stage::Scanning && scanner->scanQR && !scanOpenedAt_) {
            scanOpenedAt_ = now;
            scanned_ = scanner->onCapturedQR.Connect([this](const std::string&) {
                if (!scanMs_ && scanOpenedAt_) scanMs_ = Milliseconds(engine().time().time - *scanOpenedAt_);
            });
        }
    }
    // The two checks stand in this order so that one frame can carry a phone from scanning right
    // into the lobby.
    if (stage_ == Stage::Scanning && scanMs_) stage_ = Stage::Joining;
    if (stage_ == Stage::Joining && OwnRowShown()) {
        // Counted from the opening of the scan, so it includes the scan time: opened at 2.0 s,
        // read at 3.5 s and row shown at 4.25 s gives scanMs_ 1500 and joinMs_ 2250.
        if (!host() && scanOpenedAt_) joinMs_ = Milliseconds(now - *scanOpenedAt_);
        stage_ = Stage::InLobby;
    }
}

bool LobbyPhone::InLobby() {
    const auto* lobby = engine().FindObjectOfType<game::LobbyController>();
    // A lobby still behind its loading screen does not count as shown.
    if (!lobby || Shown(lobby->loadingScreen)) return false;
    return Shown(host() ? lobby->serverScreen : lobby->clientScreen);
}

std::vector<std::string> LobbyPhone::Rows() {
    std::vector<std::string> rows;
    const auto* list = engine().FindObjectOfType<game::LobbyPlayerList>();
    if (!list || !InLobby()) return rows;
    for (const auto& row : list->lobbyPlayers)
        if (const game::LobbyPlayer* player = row.get())
            if (const engine::Text* name = player->playerName.get()) rows.push_back(name->text);
    return rows;
}

bool LobbyPhone::OwnRowShown() {
    const game::CharacterRecord me = Registry::MyCharacter();
    // An empty name is turned away here, as it could match a row whose text is still blank.
    if (!me || me->userName.empty()) return false;
    const std::vector<std::string> rows = Rows();
    return std::find(rows.begin(), rows.end(), me->userName) != rows.end();
}

bool LobbyPhone::BeyondTheRows() {
    const auto records = Registry::AllPlayersDictionary().Records();
    const auto mine = std::find_if(records.begin(), records.end(), [](const game::CharacterRecord& r) {
        return r && r->netid == Registry::MyCharacterId();
    });
    // Positions count from 0: with four rows the fifth player is at 4, and 4 >= 4 holds. A player
    // not yet in the records is not past the rows, only unknown.
    return mine != records.end() && mine - records.begin() >= game::LobbyPlayerList::ROW_COUNT;
}

// Works the result out from the screen each time. The loading message is compared with the texts
// in the phone's own language, and the matching key is returned; any other message, or none,
// counts as pending.
std::string LobbyPhone::VersionCheck() {
    if (host()) return "none";
    if (InLobby()) return "passed";
    const auto* lobby = engine().FindObjectOfType<game::LobbyController>();
    const engine::GameObject* loading = lobby ? lobby->loadingScreen.get() : nullptr;
    const auto* screen = loading ? loading->GetComponent<game::LoadingScreenController>() : nullptr;
    const engine::Text* message = screen ? screen->messageText.get() : nullptr;
    auto* texts = engine().Service<platform::Localization>();
    if (message && texts && loading->activeInHierarchy())
        for (const char* key : VERSION_MESSAGES)
            if (message->text == texts->GetText(key)) return key;
    return "pending";
}

bool LobbyPhone::Settled() {
    return In([&] {
        // Once reached, this stage is never left, so a phone stays settled even if its lobby
        // closes later; EndedAsTheRulesSay looks at the screen afresh.
        if (stage_ == Stage::InLobby) return true;
        if (host()) return false;
        if (InLobby() && BeyondTheRows()) return true; // a fifth player: in the lobby, without a row
        const std::string check = VersionCheck();
        // The host has returned above, so what remains is a version message. A check that passed
        // is not enough, because the player's own row has yet to appear.
        return check != "passed" && check != "pending";
    });
}

bool LobbyPhone::EndedAsTheRulesSay() {
    return In([&] {
        if (host()) return InLobby() && OwnRowShown();
        const game::CharacterRecord server = Registry::ServerCharacter();
        // Without the host's version there is nothing to judge by, which counts as broken.
        if (!server || server->version.empty()) return false;
        // Only the first three characters of the versions must agree (1.4.0 meets 1.4.7).
        const int order = server->version.substr(0, 3).compare(engine::Application::version.substr(0, 3));
        const std::string check = VersionCheck();
        if (order == 0) return check == "passed" && (OwnRowShown() || BeyondTheRows());
        // A host on 1.3.0 and a phone on 1.4.0 compare as "1.3" before "1.4", so the order is
        // negative and the host is the one to update; a host on 1.5.0 turns it round.
        return !InLobby() && check == (order < 0 ? "server_update_game" : "you_update_game");
    });
}

LobbyPhoneSummary LobbyPhone::Summary() {
    return In([&] {
        LobbyPhoneSummary s;
        s.role = host() ? "host" : "client";
        const game::CharacterRecord me = Registry::MyCharacter();
        // The device's name stands in while the registry has no named character for this phone.
        s.name = me && !me->userName.empty() ? me->userName : game_->device().DeviceName();
        if (me) s.color = std::array<float, 4>{me->color.r, me->color.g, me->color.b, me->color.a};
        s.inLobby = InLobby();
        s.versionCheck = VersionCheck();
        s.scanMs = scanMs_;
        s.joinMs = joinMs_;
        s.decodeAttempts = decodeAttempts_;
        s.lobbyRows = Rows();
        // An average over the timed frames: 0.3 s over 60 frames gives 5 ms. With no such frames
        // the value stays unset, which also avoids dividing by zero.
        if (scanFrames_ > 0) s.scanFrameMs = Milliseconds(scanFrameSeconds_ / scanFrames_);
        return s;
    });
}

} // namespace dribbix::sim
