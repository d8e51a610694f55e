#pragma once
// Several phones in one process. Each is a game as the binary builds it (dribbix::Game: its own engine,
// desktop services, simulated AR session and preference store) in a data folder of its own; all stand
// in one simulated room and host anchors in one cloud-anchor store. The phones run in strict turns,
// phone 0 first, with a fixed frame time, each with its own game::PhoneContext live, so a run repeats
// exactly for a seed and a test can look at any phone between any two frames:
//
//   test_support::PhoneHarness phones({.phones = 3, .seed = 7});
//   phones.Launch();
//   phones.Seconds(1.0);                     // every phone, turn by turn
//   phones[1].Step();                        // phone 1 alone
//   phones[1].In([] { return game::GameStateTracker::gameMode; });
//   phones[1].log().Contains("...");         // what phone 1 logged
//
// Outside In() the process's own values are live, not a phone's.
#include "apps/GameSetup.h"
#include "apps/sim/SimPhone.h"
#include "engine/core/Log.h"
#include "game/core/PhoneContext.h"
#include "platform/desktop/net/MemoryHub.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class SimulatedCloudAnchorStore;
class SimulatedRoom;
} // namespace platform

namespace test_support {

struct PhoneHarnessOptions {
    int phones = 2;
    /// Seeds the room, the cloud and, offset per phone, each phone's engine and services.
    uint64_t seed = 1;
    /// Seconds of game time per frame, the same on every phone.
    float frameTime = 1.0f / 60.0f;
    /// The path between the phones' session links through the harness's in-memory relay.
    platform::net::LinkConditions link = {};
    /// Runs for each phone, with its values live, after its data folder was made and before its game is
    /// built there: a test puts files in place (remote settings, stored progress).
    std::function<void(int phone, const std::filesystem::path& dataDir)> prepare = {};
    /// Adjusts a phone's game options before its game is built (its device name, its version, ...).
    std::function<void(int phone, dribbix::GameOptions& options)> configure = {};
};

class HarnessPhone {
public:
    /// Builds the game in dataDir with this phone's values live; throws std::runtime_error when the
    /// folder's preference store cannot be opened.
    HarnessPhone(int index, const std::filesystem::path& dataDir, const dribbix::GameOptions& options,
                 const std::function<void(int, const std::filesystem::path&)>& prepare = {});
    ~HarnessPhone();
    HarnessPhone(const HarnessPhone&) = delete;
    HarnessPhone& operator=(const HarnessPhone&) = delete;

    int index() const { return index_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    dribbix::Game& game() { return *game_; }
    engine::Engine& engine();
    platform::SimulatedARTrackingService& ar();
    /// Where the phone stands and looks in the room (room space); handed to its AR session before each
    /// of its frames.
    dribbix::sim::SimPhone& hand() { return *hand_; }
    game::PhoneContext& context() { return context_; }
    /// The log lines written while this phone's values were live (its game's lines; the log itself is
    /// the process's).
    const engine::LogCapture& log() const { return log_; }

    /// Runs fn with this phone's values live (its GameStateTracker, PlayerPrefs, ...) and returns what
    /// fn returns.
    template <class Fn> decltype(auto) In(Fn&& fn) {
        game::PhoneContext::Scope live(context_);
        return std::forward<Fn>(fn)();
    }
    /// Loads the start scene, as the platform does at launch.
    void Launch();
    /// One frame of this phone alone.
    void Step();
    /// Clicks the active button of that name with this phone live; false when there is none to click.
    /// No frame runs: the phone's next turn shows what the click did.
    bool Press(const std::string& name);
    /// A digest of what tells two runs of this phone apart: the frame, the scene, the game state record,
    /// every live object with its world pose, the phone's pose in the room and the stored progress
    /// (plain values, since scrambling draws fresh fillers).
    uint64_t StateHash();

private:
    game::PhoneContext context_;
    engine::LogCapture log_{[this] { return game::PhoneContext::Active() == &context_; }};
    int index_;
    std::filesystem::path dataDir_;
    std::unique_ptr<dribbix::Game> game_;
    std::optional<dribbix::sim::SimPhone> hand_;
};

class PhoneHarness {
public:
    /// Seeds of neighbouring phones lie this far apart, beyond the offsets a game gives its services.
    static constexpr uint64_t PHONE_SEED_STRIDE = 16;

    explicit PhoneHarness(const PhoneHarnessOptions& options = {});
    /// Destroys the phones, last first, each with its values live, and removes their data folders.
    ~PhoneHarness();
    PhoneHarness(const PhoneHarness&) = delete;
    PhoneHarness& operator=(const PhoneHarness&) = delete;

    int size() const { return int(phones_.size()); }
    HarnessPhone& operator[](int index) { return *phones_.at(size_t(index)); }
    platform::SimulatedCloudAnchorStore& cloud() { return *cloud_; }
    /// The in-memory relay every phone's session link goes through.
    platform::net::MemoryHub& hub() { return *hub_; }
    const platform::SimulatedRoom& room() const { return *room_; }

    /// Every phone loads its start scene.
    void Launch();
    /// One frame on every phone, in turn.
    void Step();
    void Frames(int count);
    /// Frames on every phone until seconds of game time have passed.
    void Seconds(double seconds);
    /// Rounds of frames until the condition holds (checked before each round, outside every phone) or
    /// maxRounds ran; true when it held.
    bool RunUntil(const std::function<bool()>& condition, int64_t maxRounds);
    /// The phones' digests combined, in phone order.
    uint64_t StateHash();

private:
    float frameTime_;
    std::filesystem::path root_;
    std::shared_ptr<const platform::SimulatedRoom> room_;
    std::unique_ptr<platform::SimulatedCloudAnchorStore> cloud_;
    std::unique_ptr<platform::net::MemoryHub> hub_;
    std::vector<std::unique_ptr<HarnessPhone>> phones_;
};

} // namespace test_support
