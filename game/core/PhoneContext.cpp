#include "game/core/PhoneContext.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ar/OptimizationManager.h"
#include "game/core/Encryption.h"
#include "game/core/GameStateTracker.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/WatchVideoController.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/SessionConnector.h"
#include "game/services/AdSwitch.h"
#include "game/services/FirstNetworkAdUnitIds.h"
#include "game/services/FirstNetworkRewardedVideoHandler.h"
#include "game/services/SecondNetworkRewardedVideoHandler.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// Every process-wide variable that belongs to one phone, with its value at program start. A variable
// added to the game that one phone sets and another must not see belongs here.
//
// Shared on purpose by all phones of a process:
// - the log (engine::Log: stderr, the log file and the sinks), behind its own lock, and the missing-
//   service warnings (LogMissingServiceOnce), which belong to the log;
// - the simulated room (an immutable SimulatedRoom, handed to each phone's AR service by pointer) and
//   the cloud-anchor store the phones' AR services are given;
// - the default random stream of the value scrambling, behind its own lock: its draws mean nothing to
//   any one phone;
// - engine::TaskScheduler's record of the running task, set only while a task runs;
// - Bullet's contact hook, which every physics world sets to the same stateless function;
// - the network layer's entity counter (atomic), so that no two phones of a process hand out one id,
//   and ENet's one start-up.
struct PhoneContext::Values {
    // Stored progress: each phone has its own data folder and preference store.
    std::shared_ptr<engine::PrefStore> prefs;
    // A phone's own scrambling draws (tests script them per phone); null: the default stream.
    Encryption::RandomSource scramblingDraws;

    // What the platform reports: phones of one session may run other versions or platforms.
    std::string version = "0";
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
    std::string dataPath;

    // The game state record: each player is in a mode, a state and a level of their own.
    GameState gameState = GameState::Navigating;
    GameMode gameMode = GameMode::Adventure;
    float sceneSize = SceneSizes::Outdoor;
    std::shared_ptr<LevelData> levelData;

    // The session this phone hosts.
    std::string hostName;

    // Ads: each phone has its own ad networks, so its own subscription to their events, its own
    // pending show request and the network its remote settings chose.
    int adSwitch = 0;
    bool firstNetworkTestMode = false;
    bool firstNetworkCallbacksAssigned = false;
    FirstNetworkRewardedVideoHandler* firstNetworkShowRequester = nullptr;
    std::vector<engine::Connection> firstNetworkSubscription;
    std::function<void()> secondNetworkReward;
    std::function<void()> secondNetworkCancel;

    // Tuning from each phone's remote settings.
    float videoAdScoreRatio = 0.0f;
    float sq1VideoProbability = 0.0f;
    float sq2VideoProbability = 0.0f;
    float sq3VideoProbability = 0.0f;
    int offerCountDownTime = 10;

    // The session's players as this phone knows them, and the layer it sends through.
    CharacterObjectRegistry::State players;

    // Once per phone at start-up: the frame rate and resolution of its screen.
    bool isOptimized = false;
    float screenShrinkRatio = 1.0f;
};

namespace {

// Atomic because a log sink may ask for it on a worker thread.
std::atomic<PhoneContext*> active = nullptr;

} // namespace

PhoneContext::PhoneContext() : held_(std::make_unique<Values>()) {}

PhoneContext::~PhoneContext() {
    if (active == this) engine::Log::Error("PhoneContext: a phone was destroyed while its values were live");
}

PhoneContext* PhoneContext::Active() {
    return active;
}

void PhoneContext::Swap() {
    Values& v = *held_;
    using std::swap;
    std::shared_ptr<engine::PrefStore> prefs = engine::PlayerPrefs::store();
    engine::PlayerPrefs::SetStore(std::move(v.prefs));
    v.prefs = std::move(prefs);
    v.scramblingDraws = Encryption::ExchangeRandomSource(std::move(v.scramblingDraws));

    swap(engine::Application::version, v.version);
    swap(engine::Application::platform, v.platform);
    swap(engine::Application::dataPath, v.dataPath);

    swap(GameStateTracker::gameState, v.gameState);
    swap(GameStateTracker::gameMode, v.gameMode);
    swap(GameStateTracker::sceneSize, v.sceneSize);
    swap(GameStateTracker::levelData, v.levelData);
    swap(SessionConnector::HostName, v.hostName);

    swap(AdSwitch, v.adSwitch);
    swap(FirstNetworkAdUnitIds::testModeOn, v.firstNetworkTestMode);
    swap(FirstNetworkRewardedVideoHandler::callbacksAssigned, v.firstNetworkCallbacksAssigned);
    swap(FirstNetworkRewardedVideoHandler::showRequester_, v.firstNetworkShowRequester);
    swap(FirstNetworkRewardedVideoHandler::subscription_, v.firstNetworkSubscription);
    swap(SecondNetworkRewardedVideoHandler::rewardCallback, v.secondNetworkReward);
    swap(SecondNetworkRewardedVideoHandler::cancelRewardCallback, v.secondNetworkCancel);

    swap(AdventureGamePlayController::VIDEO_AD_SCORE_RATIO, v.videoAdScoreRatio);
    swap(AdventureGamePlayController::SQ1_VIDEO_PROBABILITY, v.sq1VideoProbability);
    swap(AdventureGamePlayController::SQ2_VIDEO_PROBABILITY, v.sq2VideoProbability);
    swap(AdventureGamePlayController::SQ3_VIDEO_PROBABILITY, v.sq3VideoProbability);
    swap(WatchVideoController::COUNT_DOWN_TIME, v.offerCountDownTime);

    swap(CharacterObjectRegistry::state, v.players);

    swap(OptimizationManager::isOptimized, v.isOptimized);
    swap(OptimizationManager::screenShrinkRatio, v.screenShrinkRatio);
}

PhoneContext::Scope::Scope(PhoneContext& phone) : phone_(&phone), outer_(active) {
    if (outer_ == phone_) return; // already live
    if (outer_) outer_->Swap();
    phone_->Swap();
    active = phone_;
}

PhoneContext::Scope::~Scope() {
    if (outer_ == phone_) return;
    phone_->Swap();
    if (outer_) outer_->Swap();
    active = outer_;
}

} // namespace game
