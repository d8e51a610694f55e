#include "apps/GameSetup.h"

#include "apps/AppContext.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "platform/ar/SimulatedARTrackingService.h"
#include "platform/l10n/DesktopLocalization.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace dribbix {

// The desktop platform services, owned for the game's lifetime.
struct Game::Services {
    // The language setting DRIBBIX_LANGUAGE ("de", "en"), else the environment's locale.
    platform::DesktopLocalization localization{
        std::getenv("DRIBBIX_LANGUAGE") ? std::getenv("DRIBBIX_LANGUAGE") : ""};
};

std::unique_ptr<Game> Game::Create(const AppContext& context, const GameOptions& options) {
    engine::Log::OpenFile(context.PathInData("dribbix.log"));
    auto store =
        std::shared_ptr<engine::PrefStore>(engine::SqlitePrefStore::Open(context.PathInData("prefs.sqlite")));
    if (!store) {
        std::fprintf(stderr, "error: cannot open the preference store in %s\n", context.dataDir.c_str());
        return nullptr;
    }
    std::unique_ptr<Game> game(new Game());
    game->prefs_ = store;
    engine::PlayerPrefs::SetStore(store);
    game->engine_ = std::make_unique<engine::Engine>(options.seed);
    game->engine_->fixedFrameTime = options.fixedFrameTime;
    game->services_ = std::make_unique<Services>();
    game->engine_->ProvideService<platform::Localization>(&game->services_->localization);
    // The desktop is an Android phone (ARCore) unless DRIBBIX_PLATFORM=ios runs the iPhone path (ARKit).
    const char* phone = std::getenv("DRIBBIX_PLATFORM");
    engine::Application::platform = phone && std::string_view(phone) == "ios"
                                        ? engine::RuntimePlatform::IPhonePlayer
                                        : engine::RuntimePlatform::Android;
    platform::SimulatedARSettings ar;
    ar.seed = options.seed;
    platform::ProvideSimulatedARTracking(*game->engine_, ar);
    game::RegisterGameScenes(*game->engine_);
    return game;
}

Game::~Game() {
    engine_.reset(); // components may still write prefs while they are destroyed
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Log::CloseFile();
}

void Game::Launch() {
    engine_->LoadSceneNow(game::SceneNames::INTRO);
}

} // namespace dribbix
