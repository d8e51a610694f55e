/*
 * Runs several complete games in one process as the phones of one match and gathers what they did.
 * The constructor sets up what they share (room, cloud anchors, and a memory hub or a relay),
 * builds the games, points the joining cameras at the host's screen and then launches them all.
 * Step() gives each phone one frame in turn; Play() repeats it until Finished(), watches for
 * phones that stand still, and ends with Summary(). Game values are kept per phone in a
 * PhoneContext, so code that reads them must run inside a Scope of the right phone.
 */
#include "apps/sim/MultiplayerMatch.h"

#include "apps/AppContext.h"
#include "apps/GameSetup.h"
#include "apps/sim/CountingTransport.h"
#include "apps/sim/LinkWatch.h"
#include "apps/sim/MatchBot.h"
#include "apps/sim/SharedAnchorDriver.h"
#include "apps/sim/SimPhone.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasPicture.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PhoneContext.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/multiplayer/CameraQRScanner.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/multiplayer/NetworkEvents.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/ar/SimulatedRoom.h"
#include "platform/desktop/camera/SimulatedPhoneCamera.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/desktop/net/MemoryHub.h"
#include "platform/desktop/net/RelayAccess.h"
#include "platform/desktop/net/RelayAddress.h"
#include "platform/net/NetworkLayer.h"
#include "platform/net/SessionListener.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace dribbix::sim {
namespace {

/// Longest wait for a phone's code decode, milliseconds.
constexpr int DECODE_WAIT_SPINS = 5000;
/// Wall seconds without progress after which a phone is taken for stuck.
constexpr int STUCK_WALL_SECONDS = 60;

using H = game::PlayerPrefsHandler;

/// The clock's values a phone heard in its first round.
class ClockWatch final : public platform::net::SessionListener {
public:
    // Values are kept up to and including the first that is zero or less; later rounds are
    // ignored. Events of 2, 1, 0, 60 leave 2, 1, 0 in seen.
    void OnGlobalEvent(const platform::net::NetworkEvent& event) override {
        if (!event.desc || event.desc->typeNumber != game::MultiPlayerGamePlay::TYPE || firstRoundOver)
            return;
        const int32_t timeLeft = game::MultiPlayerGamePlay(event).TimeLeft();
        seen.push_back(timeLeft);
        firstRoundOver = timeLeft <= 0;
    }
    std::vector<int32_t> seen;
    bool firstRoundOver = false;
};

} // namespace

// What the phones have in common. Either hub or relay is set, not both, and the transport factory
// chooses by testing hub. The games hold a plain pointer to cloud, so this must outlive the
// phones.
struct MultiplayerMatch::Shared {
    explicit Shared(uint64_t seed)
        : room(std::make_shared<const platform::SimulatedRoom>(platform::SimulatedRoom::Standard(seed))),
          cloud(seed) {}
    std::shared_ptr<const platform::SimulatedRoom> room;
    platform::SimulatedCloudAnchorStore cloud;
    std::unique_ptr<platform::net::MemoryHub> hub;
    std::unique_ptr<platform::net::RelayAccess> relay;
};

// One phone with its game and everything that drives or watches it. The network layer and the
// closures keep addresses of its members, so it lives on the heap and must not be moved. Bot, hand
// and camera refer to the game's engine and have to go before the game does.
struct MultiplayerMatch::Phone {
    game::PhoneContext context;
    std::unique_ptr<Game> game;
    std::optional<SimPhone> hand;
    std::unique_ptr<MatchBot> bot;
    // Shared with the transports the factory makes, so the bytes of a link opened later add to the
    // same count.
    std::shared_ptr<TrafficCount> traffic = std::make_shared<TrafficCount>();
    std::unique_ptr<platform::SimulatedPhoneCamera> camera;
    ClockWatch clock;
    std::unique_ptr<LinkWatch> link;
    int32_t xpBefore = 0;
    bool anchorNoted = false;
};

MultiplayerMatch::MultiplayerMatch(const MatchOptions& options)
    : options_(options), shared_(std::make_unique<Shared>(options.seed)) {
    // Any other transport name gets the memory hub; latency and loss apply only there. An empty
    // relay address is passed on as nullopt.
    if (options_.transport == "relay")
        shared_->relay = std::make_unique<platform::net::RelayAccess>(
            options_.relayAddress.empty() ? std::nullopt
                                          : platform::net::ParseRelayAddress(options_.relayAddress));
    else
        shared_->hub = std::make_unique<platform::net::MemoryHub>(
            options_.seed, platform::net::LinkConditions{.latencySeconds = options_.latencySeconds,
                                                         .lossShare = options_.lossShare});

    for (int i = 0; i < options_.players; ++i) {
        auto phone = std::make_unique<Phone>();
        Phone& p = *phone;
        AppContext app;
        app.dataDir = (std::filesystem::path(options_.dataDir) / ("phone-" + std::to_string(i + 1))).string();
        // The signed-in player's name is the one the lobby and the results show.
        app.leaderboardUser = "Phone " + std::to_string(i + 1);
        GameOptions game;
        // Seeds lie 16 apart: a match seed of 100 gives the phones 100, 116 and 132.
        game.seed = options_.seed + uint64_t(i) * 16;
        game.command = "dribbix sim multiplayer";
        game.room = shared_->room;
        game.cloud = &shared_->cloud;
        game.logToDataFolder = i == 0; // the log is the process's: the host keeps it
        // Captures this, so the factory is tied to the match's address; the match cannot be
        // copied, which keeps that address valid for as long as the games live.
        game.transport = [this, traffic = p.traffic]() -> std::unique_ptr<platform::net::Transport> {
            auto link = shared_->hub ? shared_->hub->CreateTransport() : shared_->relay->OpenTransport();
            return std::make_unique<CountingTransport>(std::move(link), traffic);
        };
        // Live to the end of this pass, so that the data folder, the game and the XP read below
        // all belong to this phone.
        game::PhoneContext::Scope live(p.context);
        // A failure here or at Game::Create leaves the constructor before any phone is launched;
        // error_ then keeps ready() false.
        if (!app.Prepare()) {
            error_ = "phone " + std::to_string(i + 1) + ": no data folder " + app.dataDir;
            return;
        }
        p.game = Game::Create(app, game);
        if (!p.game) {
            error_ = "phone " + std::to_string(i + 1) + ": no game in " + app.dataDir;
            return;
        }
        p.game->device().SetDeviceName("Phone " + std::to_string(i + 1));
        p.hand.emplace(p.game->engine(), p.game->ar());
        p.bot = std::make_unique<MatchBot>(p.game->engine(), *p.hand, options_, i);
        if (auto* layer = p.game->engine().Service<platform::net::NetworkLayer>()) {
            layer->AddListener(&p.clock);
            // The condition turns true once the bot has a score for every round, which separates a
            // link lost during play from one closed after the last round. The bot is held by plain
            // pointer, so the listener is removed before the bot is destroyed.
            p.link = std::make_unique<LinkWatch>(*layer, [bot = p.bot.get(), rounds = options_.rounds] {
                return int(bot->scores().size()) >= rounds;
            });
            layer->AddListener(p.link.get());
        }
        // The starting point for Summary(), which reports only the difference, since a data folder
        // may already hold XP from before.
        p.xpBefore = H::GetInt_Encyrpted(H::XP);
        phones_.push_back(std::move(phone));
    }
    // A joining phone's camera sees the host's screen held in front of it.
    engine::Engine& host = phones_.front()->game->engine();
    for (int i = 1; i < int(phones_.size()); ++i) {
        Phone& p = *phones_[size_t(i)];
        p.camera = std::make_unique<platform::SimulatedPhoneCamera>(
            p.game->engine(),
            [&host] {
                // A quarter of the width and height: a 1080 by 2400 screen is drawn at 270 by 600.
                return engine::DrawCanvasPicture(host, host.screen().width / 4, host.screen().height / 4);
            },
            platform::HeldCameraPose::Draw(options_.seed + uint64_t(i)));
        p.game->engine().ProvideService<platform::CameraPictureSource>(p.camera.get());
    }
    // Launching waits until all phones are built and the cameras are in place, so no game starts
    // without the others being there.
    for (auto& p : phones_) {
        game::PhoneContext::Scope live(p->context);
        p->game->Launch();
    }
}

MultiplayerMatch::~MultiplayerMatch() {
    // Phones go from last to first, so the host, whose engine the joining cameras draw from, goes
    // last. Within a phone the listeners and the camera service are taken off the engine first,
    // then the helpers are destroyed, then the game they refer to.
    while (!phones_.empty()) {
        Phone& p = *phones_.back();
        {
            game::PhoneContext::Scope live(p.context);
            if (p.game) {
                if (auto* layer = p.game->engine().Service<platform::net::NetworkLayer>()) {
                    layer->RemoveListener(&p.clock);
                    layer->RemoveListener(p.link.get());
                }
                p.game->engine().ProvideService<platform::CameraPictureSource>(nullptr);
            }
            p.bot.reset();
            p.camera.reset();
            p.hand.reset();
            p.game.reset();
        }
        // Outside the block above, so the Scope has ended before the context it refers to is
        // destroyed.
        phones_.pop_back();
    }
}

// Play() also sets error_ when a phone gets stuck, so a match that failed this way is no longer
// ready and a second Play() returns none at once.
bool MultiplayerMatch::ready() const {
    return error_.empty() && int(phones_.size()) == options_.players;
}

int MultiplayerMatch::size() const {
    return int(phones_.size());
}

engine::Engine& MultiplayerMatch::engine(int phone) {
    return phones_.at(size_t(phone))->game->engine();
}

MatchBot& MultiplayerMatch::bot(int phone) {
    return *phones_.at(size_t(phone))->bot;
}

// engine() and bot() do not switch the context; callers that touch a phone's game values through
// them need this. An index out of range throws, from at().
void MultiplayerMatch::In(int phone, const std::function<void()>& fn) {
    game::PhoneContext::Scope live(phones_.at(size_t(phone))->context);
    fn();
}

// The order within a turn matters: the bot acts, its hand is applied, and only then does the
// engine step, so a frame runs with the input of its own turn.
void MultiplayerMatch::Step() {
    for (int i = 0; i < int(phones_.size()); ++i) {
        Phone& p = *phones_[size_t(i)];
        game::PhoneContext::Scope live(p.context);
        engine::Engine& e = p.game->engine();
        // A code decode in flight ends before the phone's next frame (it takes milliseconds), so when its
        // text arrives does not hang on the thread's timing and a match repeats for a seed.
        if (auto* scanner = e.FindObjectOfType<game::CameraQRScanner>(true))
            for (int spins = 0; scanner->isDecoding && spins < DECODE_WAIT_SPINS; ++spins)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        p.bot->BeforeFrame();
        p.hand->Apply();
        e.Step(e.fixedFrameTime);
        // Tried again on each frame of play until NoteAnchor() has found both hoops.
        if (!p.anchorNoted && game::GameStateTracker::gameState == game::GameState::PlayingMulti)
            NoteAnchor(i);
    }
    // Counts turns of the whole match, not of single phones: 600 steps with three phones are 600
    // frames.
    ++frames_;
}

// Measures how far this phone's hoop stands from the host's in the shared room and stores it in
// the bot's summary. While either hoop is missing it returns without setting anchorNoted, so the
// next frame tries again.
void MultiplayerMatch::NoteAnchor(int phone) {
    Phone& p = *phones_[size_t(phone)];
    Phone& host = *phones_.front();
    std::optional<platform::Pose> mine = HoopInRoom(p.game->engine(), *p.hand);
    std::optional<platform::Pose> hosts;
    {
        // The host's values are needed just for this read; the block ends the switch before the
        // work on this phone goes on.
        game::PhoneContext::Scope live(host.context);
        hosts = HoopInRoom(host.game->engine(), *host.hand);
    }
    if (!mine || !hosts) return;
    p.anchorNoted = true;
    const AnchorAlignment a = CompareHoops(*hosts, *mine);
    p.bot->summary().anchorErrorCm = a.errorCm;
    p.bot->summary().anchorErrorDeg = a.errorDeg;
    p.bot->summary().resolveAttempts = ResolveAttempts(p.game->engine());
}

bool MultiplayerMatch::Finished() const {
    for (const auto& p : phones_)
        if (!p->bot->done()) return false;
    // With no phones the loop finds nobody unfinished, so an empty match has to be ruled out here.
    return !phones_.empty();
}

std::optional<MatchSummary> MultiplayerMatch::Play() {
    if (!ready()) return std::nullopt;
    const auto started = std::chrono::steady_clock::now();
    // A phone that makes no progress for this long is stuck (a relay that never answers, a step that
    // never comes): the longest step is a round, with its countdown, settling and results. Wall time
    // bounds it too, since a link that waits for a relay can make frames slow.
    const double stuckAfter = 2.0 * double(options_.roundTime.value_or(60)) + 60.0;
    using Clock = std::chrono::steady_clock;
    // With the default round time the limit is 2 * 60 + 60 = 180 game seconds; a round time of 30
    // gives 120. The three vectors hold, by phone, the last progress seen and the game and wall
    // time at which it changed.
    std::vector<int> progress(size_t(size()), -1);
    std::vector<double> since(size_t(size()), 0.0);
    std::vector<Clock::time_point> sinceWall(size_t(size()), started);
    // Over a real relay the phones keep to real time, as phones do: the relay's limits and ENet's
    // time-outs count wall time, and a match run faster than that floods it.
    const bool realTime = options_.transport == "relay";
    const Clock::duration frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine(0).fixedFrameTime));
    Clock::time_point nextFrame = started;
    while (!Finished()) {
        const double now = engine(0).time().time;
        const Clock::time_point wall = Clock::now();
        for (int i = 0; i < size(); ++i) {
            // Any change restarts both clocks. A phone that is done is exempt, as it may have to
            // wait long for the others.
            if (bot(i).progress() != progress[size_t(i)]) {
                progress[size_t(i)] = bot(i).progress();
                since[size_t(i)] = now;
                sinceWall[size_t(i)] = wall;
            } else if (!bot(i).done() &&
                       (now - since[size_t(i)] > stuckAfter ||
                        wall - sinceWall[size_t(i)] > std::chrono::seconds(STUCK_WALL_SECONDS))) {
                error_ = "phone " + std::to_string(i + 1) + " did not get through the match (stuck at " +
                         bot(i).stepName() + ")";
                return std::nullopt;
            }
        }
        Step();
        // The deadline moves on from the previous deadline, not from now, so lost time is caught
        // up: with 20 ms frames, a first step of 30 ms is followed by no sleep, and the next
        // deadline is still 40 ms.
        if (realTime) std::this_thread::sleep_until(nextFrame += frame);
    }
    // Set only when the match has run to its end; a Summary() taken earlier reports 0.
    wallMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return Summary();
}

// Can be called in the middle of a match: the number of rounds is that of the phone with the most
// scores, and the others are filled up.
MatchSummary MultiplayerMatch::Summary() const {
    MatchSummary s;
    s.frames = frames_;
    s.wallMs = wallMs_;
    size_t rounds = 0;
    for (const auto& p : phones_)
        rounds = std::max(rounds, p->bot->scores().size());
    s.rounds.resize(rounds);
    for (size_t r = 0; r < rounds; ++r)
        for (const auto& p : phones_) {
            const auto& scores = p->bot->scores();
            const auto& winners = p->bot->winnersSeen();
            // For scores of 5, 7 on one phone and 4 on another, round 2 gets 7 and 0. The phone
            // that lacks the round also gets an empty winners list, which counts as a disagreement
            // if phone 1 saw winners.
            s.rounds[r].scores.push_back(r < scores.size() ? scores[r] : 0);
            // Each phone lists its winners in its own registry's order, which follows arrivals there.
            std::vector<std::string> names = r < winners.size() ? winners[r] : std::vector<std::string>{};
            std::sort(names.begin(), names.end());
            s.rounds[r].winners.push_back(std::move(names));
            // Comparing each list with phone 1's is enough to know that all are equal; once false,
            // the flag stays false.
            if (s.rounds[r].winners.back() != s.rounds[r].winners.front()) s.winnersAgree = false;
        }
    for (const auto& p : phones_) {
        // Starts from the bot's own record, which already holds the anchor figures from
        // NoteAnchor(), and fills in the rest.
        MatchPhone phone = p->bot->summary();
        phone.scores = p->bot->scores();
        phone.timeLeftSeen = p->clock.seen;
        {
            game::PhoneContext::Scope live(p->context);
            phone.xpGained = int64_t(H::GetInt_Encyrpted(H::XP)) - p->xpBefore;
        }
        const double seconds = p->game->engine().time().time;
        // Rates are per game second, not wall second: 3000 bytes in 60 game seconds are 50 a
        // second. A phone that has not run yet keeps 0 instead of dividing by zero.
        if (seconds > 0) {
            phone.upBytesPerS = double(p->traffic->bytesUp) / seconds;
            phone.downBytesPerS = double(p->traffic->bytesDown) / seconds;
        }
        // Stays empty unless the phone reached both the lobby and its first throw.
        if (p->bot->lobbyAt && p->bot->firstThrowAt)
            phone.joinToFirstThrowS = *p->bot->firstThrowAt - *p->bot->lobbyAt;
        phone.lobbyAtS = p->bot->lobbyAt;
        phone.endedIn = p->game->engine().activeSceneName();
        if (p->link) phone.linkLost = p->link->lost();
        s.phones.push_back(std::move(phone));
    }
    return s;
}

} // namespace dribbix::sim
