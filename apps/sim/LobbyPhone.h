#pragma once
// One phone of `dribbix sim lobby` in a process of several: the game as the binary builds it, in its own
// data folder with its own game::PhoneContext, and a player who goes through the real interface by
// tapping controls at their centre: the host presses Multiplayer and Host; a joining player waits until
// the host's code is on its screen, presses Multiplayer and Join, and holds the phone's camera in front
// of the host's screen (a new hold for every join) until the game has read the code, connected, checked
// the versions and shown the lobby. Each turn the player acts, then one frame runs.
#include "apps/sim/LobbySummary.h"
#include "engine/core/Signal.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/PointerRouter.h"
#include "game/core/PhoneContext.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace platform {
class SimulatedPhoneCamera;
}

namespace dribbix {
class Game;
struct GameOptions;
} // namespace dribbix

namespace dribbix::sim {

class SimPhone;

struct LobbyPhoneSetup {
    int index = 1; ///< 1 for the host
    std::filesystem::path dataDir;
    uint64_t seed = 1; ///< the player's holds of the camera
    std::string relay; ///< ADDR:PORT of the relay when the game links to one (not in memory)
};

class LobbyPhone {
public:
    /// Builds the game in setup.dataDir with this phone's values live (options name the phone and its
    /// version). Throws std::runtime_error when the folder or its store cannot be opened.
    LobbyPhone(const LobbyPhoneSetup& setup, const GameOptions& options);
    ~LobbyPhone();
    LobbyPhone(const LobbyPhone&) = delete;
    LobbyPhone& operator=(const LobbyPhone&) = delete;

    bool host() const { return setup_.index == 1; }
    engine::Engine& engine();
    template <class Fn> decltype(auto) In(Fn&& fn) {
        game::PhoneContext::Scope live(context_);
        return std::forward<Fn>(fn)();
    }

    /// What a joining player sees of the host's phone held in front of the camera: whether it shows
    /// its code yet, and the picture of its screen (width × height asked for).
    struct PhoneInView {
        std::function<bool()> showsCode;
        std::function<engine::RgbImage(int width, int height)> screen;
    };
    /// The joining phone's camera looks at this phone (the host).
    void HoldCameraTo(PhoneInView phone);
    /// Loads the start scene.
    void Launch();
    /// The player's action, then one frame; a decode the frame started is let finish, as a phone's
    /// decode takes less than its frame.
    void Turn();

    /// The session code this phone shows (host), once its lobby shows it; empty before.
    std::string ShownCode();
    /// This phone's screen as drawn by the interface, for another phone's camera.
    engine::RgbImage ScreenPicture(int width, int height);
    /// The player's part is over: the host shows its lobby; a joining phone shows its lobby with its
    /// own row (or has no row to get), or stays on the loading screen with a version message.
    bool Settled();
    /// True when this phone ended where the rules put it (for a joining phone, by the host's version it
    /// read).
    bool EndedAsTheRulesSay();
    LobbyPhoneSummary Summary();

private:
    enum class Stage { Menu, Multiplayer, Scanning, Joining, InLobby };
    bool Tap(const std::string& name);
    void HoldCamera();
    void Act();
    void Observe();
    // What the phone shows; called with its values live.
    bool InLobby();
    std::vector<std::string> Rows();
    bool OwnRowShown();
    /// This phone's player is past the list's last row (a fifth player).
    bool BeyondTheRows();
    std::string VersionCheck();

    LobbyPhoneSetup setup_;
    game::PhoneContext context_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<SimPhone> hand_;
    std::unique_ptr<engine::PointerRouter> pointer_;
    std::unique_ptr<platform::SimulatedPhoneCamera> camera_;
    PhoneInView inView_;

    Stage stage_ = Stage::Menu;
    std::optional<glm::vec2> liftAt_; ///< a finger down, lifted next turn
    int joins_ = 0;
    engine::Connection scanned_;
    std::optional<double> scanOpenedAt_, scanMs_, joinMs_;
    int decodeAttempts_ = 0;
    double scanFrameSeconds_ = 0; ///< wall time of the frames while scanning, and their count
    int scanFrames_ = 0;
};

} // namespace dribbix::sim
