#include "apps/GameSetup.h"

#include "apps/AppContext.h"
#include "apps/DataFolderLock.h"
#include "apps/PrefStoreOpen.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/LevelLoader.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/MultiplayerNetworking.h"
#include "game/multiplayer/NetworkSchema.h"
#include "game/scenes/GameScenes.h"
#include "platform/desktop/DesktopEngagementServices.h"
#include "platform/desktop/ads/DesktopAdServices.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/desktop/l10n/DesktopLocalization.h"
#include "platform/desktop/net/RelayAccess.h"
#include "platform/desktop/net/SessionLayer.h"
#include "platform/desktop/qr/ZxingQrCodec.h"
#include "platform/desktop/remote_settings/DesktopRemoteSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace dribbix {
namespace {

// Each simulated service draws from its own stream of the run's seed.
constexpr uint64_t AR_SEED_OFFSET = 1, FIRST_AD_SEED_OFFSET = 2, SECOND_AD_SEED_OFFSET = 3;

} // namespace

// The desktop platform services. The engine's DesktopServiceHost owns and ticks most of them; the
// localisation table and the QR codec have no ticks and live here.
struct Game::Services {
    explicit Services(const std::string& language) : localization(language) {}
    platform::DesktopLocalization localization;
    platform::ZxingQrCodec qr;
    platform::SimulatedARTrackingService* ar = nullptr;
    platform::DesktopDevice* device = nullptr;
    std::unique_ptr<platform::net::RelayAccess> relay;
    engine::Connection leaderboardScreen;
    std::unique_ptr<platform::net::SessionLayer> network;
    std::unique_ptr<game::MultiplayerNetworking> multiplayer;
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
    if (std::string reason; options.logToDataFolder && !engine::Log::OpenFile(logPath, reason)) {
        const std::string line = "Log file " + logPath + " not used (" + reason + ")";
        // Said once where the player sees it: the log it would go to is the file that failed.
        if (!engine::Log::ShowsOnStderr(engine::LogLevel::Error))
            std::fprintf(stderr, "error: %s\n", line.c_str());
        engine::Log::Error(line);
    }
    auto store =
        std::shared_ptr<engine::PrefStore>(OpenPrefStoreOrExplain(context.PathInData("prefs.sqlite")));
    if (!store) return nullptr;
    std::unique_ptr<Game> game(new Game());
    game->lock_ = std::move(lock);
    game->prefs_ = store;
    game->logsToDataFolder_ = options.logToDataFolder;
    engine::PlayerPrefs::SetStore(store);
    engine::Application::dataPath = context.dataDir;
    engine::Application::version = !options.appVersion.empty()   ? options.appVersion
                                   : !context.appVersion.empty() ? context.appVersion
                                                                 : std::string(DRIBBIX_VERSION);
    game->engine_ = std::make_unique<engine::Engine>(options.seed);
    engine::Engine& engine = *game->engine_;
    engine.fixedFrameTime = options.fixedFrameTime;
    engine.framesShown = options.windowed;

    // The desktop is an Android phone (ARCore) unless DRIBBIX_PLATFORM=ios runs the iPhone path (ARKit).
    const char* phone = std::getenv("DRIBBIX_PLATFORM");
    engine::Application::platform = phone && std::string_view(phone) == "ios"
                                        ? engine::RuntimePlatform::IPhonePlayer
                                        : engine::RuntimePlatform::Android;
    // The language asked for, else the setting DRIBBIX_LANGUAGE ("de", "en"), else the environment's
    // locale.
    const char* setting = std::getenv("DRIBBIX_LANGUAGE");
    game->services_ = std::make_unique<Services>(!options.language.empty() ? options.language
                                                 : setting                 ? std::string(setting)
                                                                           : std::string());
    Services& services = *game->services_;
    engine.ProvideService<platform::Localization>(&services.localization);
    engine.ProvideService<platform::QrCodec>(&services.qr);
    services.device = &platform::ProvideDesktopDevice(engine);
    services.device->SetDeviceName(!options.deviceName.empty() ? options.deviceName : context.deviceName);
    // A settings file the game cannot use is told on the console too, also when its log is not shown there.
    const auto& remoteSettings = platform::ProvideDesktopRemoteSettings(engine, context.remoteSettingsFile);
    if (!remoteSettings.refusal().empty() && !engine::Log::ShowsOnStderr(engine::LogLevel::Error))
        std::fprintf(stderr, "error: %s\n", remoteSettings.refusal().c_str());
    auto& engagement =
        platform::ProvideDesktopEngagementServices(engine, context.dataDir, context.leaderboardUser);
    // The desktop's leaderboard screen is the game's own "Leaderboard" scene.
    services.leaderboardScreen = engagement.leaderboard.showRequested.Connect(
        [&engine] { game::LevelLoader(engine).LoadLeaderboard(); });
    platform::SimulatedAdSettings first, second;
    first.seed = options.seed + FIRST_AD_SEED_OFFSET;
    second.seed = options.seed + SECOND_AD_SEED_OFFSET;
    if (options.windowed) first.headlessOutcome = second.headlessOutcome = std::nullopt;
    platform::ProvideDesktopAdServices(engine, first, second);
    platform::SimulatedARSettings arSettings;
    arSettings.seed = options.seed + AR_SEED_OFFSET;
    auto room = options.room ? options.room
                             : std::make_shared<const platform::SimulatedRoom>(
                                   platform::SimulatedRoom::Standard(options.seed));
    services.ar = &platform::ProvideSimulatedARTracking(engine, arSettings, std::move(room), options.cloud);

    // The relay is found or started only when a phone first asks for a link (multiplayer).
    services.relay = std::make_unique<platform::net::RelayAccess>(
        context.relay.empty() ? std::nullopt : platform::net::ParseRelayAddress(context.relay));
    engine.ProvideService<platform::net::RelayAccess>(services.relay.get());
    // Phones on links to the relay share their cloud anchors through it too; phones of one process
    // share the store they were given (or the process's).
    if (!options.cloud && !options.transport)
        services.ar->UseCloud([relay = services.relay.get()] { return relay->OpenCloudAnchorStore(); });
    // Phones in one process meet in it; the others through the relay, which may be on this machine.
    services.device->SetRelayOnThisMachine(
        options.transport
            ? std::function<bool()>([] { return true; })
            : std::function<bool()>([relay = services.relay.get()] { return relay->OnThisMachine(); }));
    // The session layer runs the game's schema over links to that relay, opened when a session starts.
    platform::net::SessionLayerSettings network;
    network.appVersion = engine::Application::version;
    network.deviceName = services.device->DeviceName();
    network.idSeed = options.seed;
    services.network = std::make_unique<platform::net::SessionLayer>(
        engine,
        options.transport ? options.transport
                          : std::function<std::unique_ptr<platform::net::Transport>()>(
                                [relay = services.relay.get()] { return relay->OpenTransport(); }),
        game::NetworkSchema(),
        [&engine](int templateId, const glm::vec3& position, const glm::quat& rotation) {
            return game::SpawnEntityObject(engine, templateId, position, rotation);
        },
        network);
    services.multiplayer = std::make_unique<game::MultiplayerNetworking>(engine, *services.network);

    game::RegisterGameScenes(engine);
    game->TellFailedSaves(context.PathInData("prefs.sqlite"));
    return game;
}

void Game::TellFailedSaves(const std::string& prefsPath) {
    saveFailures_ =
        engine::PlayerPrefs::WriteFailed().Connect([this, prefsPath](const engine::PrefStore& store) {
            if (&store != prefs_.get()) return; // another phone's
            // The log has the store's own reason; the shell hears it once, the player at every lost result.
            if (++failedSaves_ == 1)
                std::fprintf(stderr, "error: progress could not be saved in %s\n", prefsPath.c_str());
            services_->device->ShowToast(services_->localization.GetText("progress_not_saved"));
        });
}

Game::~Game() {
    // The session leaves while the engine and its objects still exist.
    if (services_) {
        services_->multiplayer.reset();
        services_->network.reset();
    }
    engine_.reset(); // components may still write prefs while they are destroyed
    engine::PlayerPrefs::SetStore(nullptr);
    if (logsToDataFolder_) engine::Log::CloseFile();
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
