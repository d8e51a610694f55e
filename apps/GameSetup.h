#pragma once
// A fully wired game for the binary's front doors: the engine with every scene registered, the
// preference store in the data folder, the log file, and the desktop platform services provided
// (simulated AR room, ad networks, device, remote settings, leaderboards, analytics, notifications and
// the localisation table). It sets the process-wide values of a phone (the preference store, the
// application's platform, version and data folder): a process with several phones creates, steps and
// destroys each one with its game::PhoneContext live.
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
class PrefStore;
} // namespace engine

namespace platform {
class DesktopDevice;
class SimulatedARTrackingService;
class SimulatedCloudAnchorStore;
class SimulatedRoom;
namespace net {
class Transport;
}
} // namespace platform

namespace dribbix {

struct AppContext;
class DataFolderLock;

struct GameOptions {
    /// Seeds the engine's random draws and, offset per service, the simulated services'.
    uint64_t seed = 1;
    /// Frame time of a deterministic run (sim); the window measures real time instead.
    float fixedFrameTime = 1.0f / 60.0f;
    /// A window draws the ad videos and the player closes them; without one a video plays to its end by
    /// itself, and the picture's decoration (the cloth) is not stepped.
    bool windowed = false;
    /// How the game was started, e.g. "dribbix sim": named in the data folder's lock for a second game.
    std::string command = "dribbix";
    /// The room the phone stands in; null: the standard room of the seed. Phones that play together in
    /// one process share one room and one cloud-anchor store.
    std::shared_ptr<const platform::SimulatedRoom> room;
    /// The cloud the simulated AR service hosts anchors in; null: the relay's when the session links go
    /// to the relay (transport null), else the process's store.
    platform::SimulatedCloudAnchorStore* cloud = nullptr;
    /// Opens this phone's session link when a session starts; null: a link to the relay (found or
    /// started on first use). Phones in one process pass links to one in-memory hub instead.
    std::function<std::unique_ptr<platform::net::Transport>()> transport;
    /// Writes the log to dribbix.log in the data folder. The log is the process's: of several phones in
    /// one process, one at most keeps it.
    bool logToDataFolder = true;
    /// The interface's language ("en", "de"); empty for DRIBBIX_LANGUAGE, else the environment's locale.
    std::string language;
    /// This phone's device name and application version; empty for the command line's (--device-name,
    /// --app-version), else the machine's host name and the build's version.
    std::string deviceName;
    std::string appVersion;
};

class Game {
public:
    /// Null (with a message on stderr) when another game holds the data folder or its store cannot be
    /// opened.
    static std::unique_ptr<Game> Create(const AppContext& context, const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& engine() { return *engine_; }
    /// The simulated phone in its room: whoever drives the phone (the window, a bot) sets its pose.
    platform::SimulatedARTrackingService& ar();
    platform::DesktopDevice& device();
    /// Loads the start scene, as the platform does at launch.
    void Launch();

private:
    Game() = default;
    std::unique_ptr<DataFolderLock> lock_; ///< let go of last, after everything that writes the folder
    /// Every write the store refuses is told to the player (a toast) and, the first time, on stderr.
    void TellFailedSaves(const std::string& prefsPath);
    struct Services;
    std::shared_ptr<engine::PrefStore> prefs_;
    bool logsToDataFolder_ = true;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Services> services_;
    engine::Connection saveFailures_;
    int failedSaves_ = 0;
};

} // namespace dribbix
