/*
 * Builds several games in one process, steps them in turn and boils their state down to one number
 * for comparing runs. Building, launching, stepping, hashing and destroying a phone run inside
 * In(), so game code that reads process-wide values finds that phone's. The harness owns the cloud
 * store and the hub and hands the games raw pointers to them, so both must outlive the phones.
 */
#include "tests/support/PhoneHarness.h"

#include "apps/AppContext.h"
#include "apps/sim/DecodeWait.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/ar/SimulatedRoom.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace test_support {
namespace {

// FNV-1a over the bytes of each value, in the order they are added.
class Digest {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value_ = (value_ ^ bytes[i]) * 0x100000001b3ull;
    }
    // Hashes the object's raw bytes, so T must have no padding, whose bytes could differ between
    // equal values. Vectors and quaternions go in component by component.
    template <class T> void AddValue(const T& v) { Add(&v, sizeof v); }
    void AddVec(const glm::vec3& v) { AddValue(v.x), AddValue(v.y), AddValue(v.z); }
    void AddQuat(const glm::quat& q) { AddValue(q.w), AddValue(q.x), AddValue(q.y), AddValue(q.z); }
    // The length goes in first to keep neighbouring texts apart: "ab", "c" and "a", "bc" would
    // otherwise feed the same bytes.
    void AddText(std::string_view text) {
        AddValue(text.size());
        Add(text.data(), text.size());
    }
    void AddText(std::u16string_view text) {
        AddValue(text.size());
        Add(text.data(), text.size() * sizeof(char16_t));
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

// The process id separates test processes running side by side, the counter the harnesses within
// one. A folder left by an earlier process with the same id is cleared, so no stored progress
// leaks into a new run.
std::filesystem::path FreshRoot() {
    static std::atomic<int> harnesses{0};
    const auto root = std::filesystem::temp_directory_path() /
                      ("dribbix_phones_" + std::to_string(::getpid()) + "_" + std::to_string(harnesses++));
    std::filesystem::remove_all(root);
    return root;
}

} // namespace

HarnessPhone::HarnessPhone(int index, const std::filesystem::path& dataDir,
                           const dribbix::GameOptions& options,
                           const std::function<void(int, const std::filesystem::path&)>& prepare)
    : index_(index), dataDir_(dataDir) {
    dribbix::AppContext app;
    app.dataDir = dataDir.string();
    app.leaderboardUser = "phone" + std::to_string(index);
    // A failed Prepare() leaves game_ null and skips both the hook and the build. The throw below
    // then runs after the phone's context has been released.
    In([&] {
        if (!app.Prepare()) return;
        if (prepare) prepare(index, dataDir);
        game_ = dribbix::Game::Create(app, options);
        if (game_) hand_.emplace(game_->engine(), game_->ar());
    });
    if (!game_) throw std::runtime_error("phone " + std::to_string(index) + ": no game in " + app.dataDir);
}

// Both resets happen inside In() because implicit member destruction would come after the scope
// had ended. The hand goes first, as it was built from the game's engine and AR service.
HarnessPhone::~HarnessPhone() {
    In([&] {
        hand_.reset();
        game_.reset();
    });
}

engine::Engine& HarnessPhone::engine() {
    return game_->engine();
}

platform::SimulatedARTrackingService& HarnessPhone::ar() {
    return game_->ar();
}

void HarnessPhone::Launch() {
    In([&] { game_->Launch(); });
}

void HarnessPhone::Step() {
    In([&] {
        // The pose is applied before the engine steps, so a move made between two frames already
        // counts in the next one.
        hand_->Apply();
        engine().Step(engine().fixedFrameTime);
        // As in sim: the decode this frame started ends within it, so a run repeats for its seed.
        dribbix::sim::FinishDecodeInFlight(engine());
    });
}

bool HarnessPhone::Press(const std::string& name) {
    return In([&] {
        engine::GameObject* object = engine().Find(name);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    });
}

// The order of the additions is part of the result: the same objects listed in another order give
// another hash.
uint64_t HarnessPhone::StateHash() {
    return In([&] {
        Digest d;
        engine::Engine& e = engine();
        d.AddValue(e.time().frameCount);
        d.AddValue(e.time().time);
        d.AddText(e.activeSceneName());

        using Tracker = game::GameStateTracker;
        d.AddValue(Tracker::gameState);
        d.AddValue(Tracker::gameMode);
        d.AddValue(Tracker::sceneSize);
        // Without a level an empty name is hashed, which still adds its length.
        d.AddText(Tracker::levelData ? Tracker::levelData->levelName : std::string());

        for (engine::GameObject* object : e.AllObjects()) {
            d.AddText(object->name());
            d.AddValue(object->activeSelf());
            d.AddVec(object->transform().position());
            d.AddQuat(object->transform().rotation());
        }
        d.AddVec(hand_->pose.position);
        d.AddQuat(hand_->pose.rotation);

        for (const game::PrefKeyInfo& info : game::PlayerPrefsHandler::KeyTable()) {
            d.AddText(info.key);
            d.AddText(game::PlayerPrefsHandler::GetString_Encyrpted(info.key));
        }
        return d.value();
    });
}

PhoneHarness::PhoneHarness(const PhoneHarnessOptions& options)
    : frameTime_(options.frameTime), root_(FreshRoot()),
      room_(std::make_shared<const platform::SimulatedRoom>(platform::SimulatedRoom::Standard(options.seed))),
      cloud_(std::make_unique<platform::SimulatedCloudAnchorStore>(options.seed)),
      hub_(std::make_unique<platform::net::MemoryHub>(options.seed, options.link)) {
    for (int i = 0; i < options.phones; ++i) {
        dribbix::GameOptions game;
        // With seed 7 the phones get 7, 23, 39 and so on.
        game.seed = options.seed + uint64_t(i) * PHONE_SEED_STRIDE;
        game.fixedFrameTime = frameTime_;
        game.room = room_;
        game.cloud = cloud_.get();
        game.transport = [hub = hub_.get()] { return hub->CreateTransport(); };
        game.logToDataFolder = false; // the log is the process's, not one phone's
        // Runs after the defaults are set, so a test can override any of them, the seed and
        // transport included.
        if (options.configure) options.configure(i, game);
        phones_.push_back(
            std::make_unique<HarnessPhone>(i, root_ / ("phone" + std::to_string(i)), game, options.prepare));
    }
}

PhoneHarness::~PhoneHarness() {
    // Popped one by one because the standard doesn't fix the order in which a vector destroys its
    // elements.
    while (!phones_.empty())
        phones_.pop_back();
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void PhoneHarness::Launch() {
    for (auto& phone : phones_)
        phone->Launch();
}

void PhoneHarness::Step() {
    for (auto& phone : phones_)
        phone->Step();
}

void PhoneHarness::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Step();
}

void PhoneHarness::Seconds(double seconds) {
    // Rounds to the nearest frame. One second at the default float frame time divides to just
    // under 60, which plain truncation would turn into 59 frames.
    Frames(int(seconds / frameTime_ + 0.5));
}

// The condition is checked once more after the last round, so success in that round counts, and
// maxRounds 0 still checks once.
bool PhoneHarness::RunUntil(const std::function<bool()>& condition, int64_t maxRounds) {
    for (int64_t round = 0; round < maxRounds; ++round) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

uint64_t PhoneHarness::StateHash() {
    Digest d;
    for (auto& phone : phones_)
        d.AddValue(phone->StateHash());
    return d.value();
}

} // namespace test_support
