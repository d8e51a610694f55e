/*
 * Runs extra copies of the game inside the player's process, each played by a MatchBot, and joins
 * them to the player's match through a shared simulated room, cloud anchor store and network hub.
 * Create builds the bots, ShareWith puts the shared parts into a game's options, Follow names the
 * player's game, Launch starts the bots' games and Step advances them by one frame. Each bot has
 * its own PhoneContext, and a Scope must make it live around work on that bot's game.
 */
#include "apps/play/BotPhones.h"

#include "apps/AppContext.h"
#include "apps/sim/MatchBot.h"
#include "apps/sim/MatchOptions.h"
#include "apps/sim/SharedAnchorDriver.h"
#include "apps/sim/SimPhone.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameCapture.h"
#include "game/core/PhoneContext.h"
#include "game/multiplayer/CameraQRScanner.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/ar/SimulatedRoom.h"
#include "platform/desktop/camera/SimulatedPhoneCamera.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/desktop/net/MemoryHub.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace dribbix::play {
namespace {

// Seeds of neighbouring bots lie this far apart, beyond the offsets a game gives its services.
constexpr uint64_t BOT_SEED_STRIDE = 16;
// A bot whose camera has not read the code for this long steps nearer to the player's screen, as a
// person would (a landscape window shows its code smaller than an upright one), down to the nearest hold.
constexpr float SCAN_PATIENCE_S = 4;
constexpr float STEP_NEARER = 0.75f;
constexpr float NEAREST_HOLD_CM = 20;

} // namespace

struct BotPhones::Shared {
    explicit Shared(uint64_t seed)
        : room(std::make_shared<const platform::SimulatedRoom>(platform::SimulatedRoom::Standard(seed))),
          cloud(seed), hub(seed) {}
    std::shared_ptr<const platform::SimulatedRoom> room;
    platform::SimulatedCloudAnchorStore cloud;
    platform::net::MemoryHub hub;
};

struct BotPhones::Bot {
    game::PhoneContext context;
    std::unique_ptr<Game> game;
    std::optional<sim::SimPhone> hand;
    std::unique_ptr<platform::SimulatedPhoneCamera> camera;
    std::unique_ptr<sim::MatchBot> bot;
    float scanningFor = 0; ///< seconds the scanner has looked without reading
};

BotPhones::BotPhones() = default;

std::unique_ptr<BotPhones> BotPhones::Create(const AppContext& player, int count, uint64_t seed,
                                             std::optional<int> roundTime,
                                             std::function<engine::RgbImage()> playerScreen,
                                             std::string& error) {
    std::unique_ptr<BotPhones> bots(new BotPhones());
    bots->shared_ = std::make_unique<Shared>(seed);
    // The player is the match's host (phone 0); the bots join as phones 1 to count.
    sim::MatchOptions match;
    // With a count of 3 the match has 4 players, and the bots take indices 1, 2 and 3.
    match.players = count + 1;
    match.seed = seed;
    match.roundTime = roundTime;
    for (int i = 1; i <= count; ++i) {
        auto bot = std::make_unique<Bot>();
        Bot& b = *bot;
        const std::string name = "Bot " + std::to_string(i);
        AppContext app;
        // A folder per bot, such as "bot-1" inside the player's, keeps its saved progress apart
        // from the player's and the other bots'.
        app.dataDir = (std::filesystem::path(player.dataDir) / ("bot-" + std::to_string(i))).string();
        app.leaderboardUser = name;
        app.deviceName = name;
        GameOptions options;
        // With seed 100, bot 1 gets 116 and bot 2 gets 132.
        options.seed = seed + uint64_t(i) * BOT_SEED_STRIDE;
        options.windowed = true;
        options.command = "dribbix play --bots";
        options.logToDataFolder = false; // the log is the player's
        bots->ShareWith(options);
        // Stays live to the end of this pass, covering the game's creation and everything built on
        // it. The Bot is on the heap, so moving its pointer into bots_ leaves the context where it
        // is.
        game::PhoneContext::Scope live(b.context);
        // On either failure the caller gets nullptr with the reason in error, and the bots already
        // in the list are taken down by the destructor.
        if (!app.Prepare()) {
            error = name + ": no data folder " + app.dataDir;
            return nullptr;
        }
        b.game = Game::Create(app, options);
        if (!b.game) {
            error = name + ": no game in " + app.dataDir;
            return nullptr;
        }
        b.game->device().SetDeviceName(name);
        b.hand.emplace(b.game->engine(), b.game->ar());
        // Held up to the player's screen, each a little differently.
        b.camera = std::make_unique<platform::SimulatedPhoneCamera>(
            b.game->engine(), playerScreen, platform::HeldCameraPose::Draw(seed + uint64_t(i)));
        b.game->engine().ProvideService<platform::CameraPictureSource>(b.camera.get());
        b.bot = std::make_unique<sim::MatchBot>(b.game->engine(), *b.hand, match, i);
        // The bare pointer remains good after Create returns, because moving the unique_ptr does
        // not move the object. The hoop is read at the time of the call, so the bot gets the value
        // Step last stored.
        b.bot->hostHoopSpot = [owner = bots.get()] { return owner->playerHoop_; };
        bots->bots_.push_back(std::move(bot));
    }
    return bots;
}

BotPhones::~BotPhones() {
    // Last first, each with its values live, the camera service withdrawn before the camera goes.
    while (!bots_.empty()) {
        Bot& b = *bots_.back();
        {
            game::PhoneContext::Scope live(b.context);
            if (b.game) b.game->engine().ProvideService<platform::CameraPictureSource>(nullptr);
            // The reverse of the order of creation: the bot was built on the hand, and the hand
            // and camera on the game's engine. The Scope closes before pop_back because it refers
            // to the context inside the Bot.
            b.bot.reset();
            b.camera.reset();
            b.hand.reset();
            b.game.reset();
        }
        bots_.pop_back();
    }
}

void BotPhones::ShareWith(GameOptions& options) const {
    // The room is shared by ownership, but the store and hub are passed as bare pointers, so a
    // game using these options must not outlive this object.
    options.room = shared_->room;
    options.cloud = &shared_->cloud;
    options.transport = [hub = &shared_->hub] { return hub->CreateTransport(); };
}

void BotPhones::Follow(Game& player) {
    player_ = std::make_unique<sim::SimPhone>(player.engine(), player.ar());
    playerEngine_ = &player.engine();
}

void BotPhones::Launch() {
    for (auto& b : bots_) {
        game::PhoneContext::Scope live(b->context);
        b->game->Launch();
    }
}

void BotPhones::Step(float dt) {
    // Cleared first so that a hoop that can no longer be found does not linger from the frame
    // before. The search runs ahead of the bots' scopes, while the caller's own context is still
    // live.
    playerHoop_.reset();
    if (player_)
        if (const std::optional<platform::Pose> hoop = sim::HoopInRoom(*playerEngine_, *player_))
            playerHoop_ = hoop->position;
    for (auto& b : bots_) {
        game::PhoneContext::Scope live(b->context);
        b->bot->BeforeFrame();
        b->hand->Apply();
        b->game->engine().Step(dt);
        // Comes after the engine's step, so the scanner is judged by its state at the end of this
        // frame, with the bot's context still live.
        StepNearerWhileScanning(*b, dt);
    }
}

void BotPhones::StepNearerWhileScanning(Bot& b, float dt) {
    const auto* scanner = b.game->engine().FindObjectOfType<game::CameraQRScanner>();
    // Having no scanner, or one that is switched off, restarts the wait, so only unbroken scanning
    // counts towards the patience limit.
    if (!scanner || !scanner->scanQR) {
        b.scanningFor = 0;
        return;
    }
    b.scanningFor += dt;
    if (b.scanningFor < SCAN_PATIENCE_S) return;
    b.scanningFor = 0;
    platform::HeldCameraPose pose = b.camera->pose();
    if (pose.distanceCm <= NEAREST_HOLD_CM) return;
    // From 40 cm, successive steps give 30, 22.5 and then 20, where the limit replaces 16.875.
    // Each step needs another full wait, since the timer was just reset.
    pose.distanceCm = std::max(NEAREST_HOLD_CM, pose.distanceCm * STEP_NEARER);
    b.camera->Hold(pose);
}

} // namespace dribbix::play
