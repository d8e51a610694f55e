#include "apps/GameSetup.h"

#include "apps/AppContext.h"
#include "apps/DataFolderLock.h"
#include "apps/PrefStoreOpen.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "platform/DesktopEngagementServices.h"
#include "platform/ads/DesktopAdServices.h"
#include "platform/ar/SimulatedARTrackingService.h"
#include "platform/device/DesktopDevice.h"
#include "platform/l10n/DesktopLocalization.h"
#include "platform/remote_settings/DesktopRemoteSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace dribbix {
namespace {

// Each simulated service draws from its own stream of the run's seed.
constexpr uint64_t AR_SEED_OFFSET = 1, FIRST_AD_SEED_OFFSET = 2, SECOND_AD_SEED_OFFSET = 3;

} // namespace

// The desktop platform services. The engine's DesktopServiceHost owns and ticks most of them; the
// localisation table has no ticks and lives here.
struct Game::Services {
    // The language setting DRIBBIX_LANGUAGE ("de", "en"), else the environment's locale.
    platform::DesktopLocalization localization{
        std::getenv("DRIBBIX_LANGUAGE") ? std::getenv("DRIBBIX_LANGUAGE") : ""};
    platform::SimulatedARTrackingService* ar = nullptr;
    platform::DesktopDevice* device = nullptr;
};

std::unique_ptr<Game> Game::Create(const AppContext& context, const GameOptions& options) {
    // Before anything is read or written: a second game on the folder changes nothing in it.
    std::string lockError;
    auto lock = DataFolderLock::Take(context.dataDir, options.command, lockError);
    if (!lock) {
        std::fprintf(stderr, "error: %s\n", lockError.c_str());
        return nullptr;
    }
    const std::string logPath = context.PathInData("dribbix.log");
    if (std::string reason; !engine::Log::OpenFile(logPath, reason))
        engine::Log::Error("Log file " + logPath + " not used (" + reason + ")");
    auto store =
        std::shared_ptr<engine::PrefStore>(OpenPrefStoreOrExplain(context.PathInData("prefs.sqlite")));
    if (!store) return nullptr;
    std::unique_ptr<Game> game(new Game());
    game->lock_ = std::move(lock);
    game->prefs_ = store;
    engine::PlayerPrefs::SetStore(store);
    game->engine_ = std::make_unique<engine::Engine>(options.seed);
    engine::Engine& engine = *game->engine_;
    engine.fixedFrameTime = options.fixedFrameTime;

    // The desktop is an Android phone (ARCore) unless DRIBBIX_PLATFORM=ios runs the iPhone path (ARKit).
    const char* phone = std::getenv("DRIBBIX_PLATFORM");
    engine::Application::platform = phone && std::string_view(phone) == "ios"
                                        ? engine::RuntimePlatform::IPhonePlayer
                                        : engine::RuntimePlatform::Android;
    game->services_ = std::make_unique<Services>();
    Services& services = *game->services_;
    engine.ProvideService<platform::Localization>(&services.localization);
    services.device = &platform::ProvideDesktopDevice(engine);
    platform::ProvideDesktopRemoteSettings(engine, context.remoteSettingsFile);
    platform::ProvideDesktopEngagementServices(engine, context.dataDir, context.leaderboardUser);
    platform::SimulatedAdSettings first, second;
    first.seed = options.seed + FIRST_AD_SEED_OFFSET;
    second.seed = options.seed + SECOND_AD_SEED_OFFSET;
    if (options.windowed) first.headlessOutcome = second.headlessOutcome = std::nullopt;
    platform::ProvideDesktopAdServices(engine, first, second);
    platform::SimulatedARSettings arSettings;
    arSettings.seed = options.seed + AR_SEED_OFFSET;
    services.ar = &platform::ProvideSimulatedARTracking(
        engine, arSettings,
        std::make_shared<const platform::SimulatedRoom>(platform::SimulatedRoom::Standard(options.seed)));

    game::RegisterGameScenes(engine);
    game->TellFailedSaves(context.PathInData("prefs.sqlite"));
    return game;
}

void Game::TellFailedSaves(const std::string& prefsPath) {
    saveFailures_ = engine::PlayerPrefs::WriteFailed().Connect([this, prefsPath] {
        // The log has the store's own reason; the shell hears it once, the player at every lost result.
        if (engine::PlayerPrefs::FailedWriteCount() == 1)
            std::fprintf(stderr, "error: progress could not be saved in %s\n", prefsPath.c_str());
        services_->device->ShowToast(services_->localization.GetText("progress_not_saved"));
    });
}

Game::~Game() {
    engine_.reset(); // components may still write prefs while they are destroyed
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Log::CloseFile();
}

platform::SimulatedARTrackingService& Game::ar() {
    return *services_->ar;
}

platform::DesktopDevice& Game::device() {
    return *services_->device;
}

void Game::Launch() {
    engine_->LoadSceneNow(game::SceneNames::INTRO);
}

} // namespace dribbix
