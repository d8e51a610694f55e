/*
 * Plays a whole lobby run in one process. It builds the phones, points the joining ones at the
 * first phone's screen, and gives each phone one turn per round until all have stayed settled for
 * a while or the game time is used up. The room, the anchor store and the hub are shared, made
 * before the phones and destroyed after them. Summaries and verdicts are read while the phones
 * still exist; a temporary folder is removed last.
 */
#include "apps/sim/LobbyRun.h"

#include "apps/GameSetup.h"
#include "apps/sim/LobbyPhone.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/LobbyController.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/ar/SimulatedRoom.h"
#include "platform/desktop/net/MemoryHub.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace dribbix::sim {
namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;
// The phones' path through the relay: a mobile network's delay, without losses.
constexpr platform::net::LinkConditions LINK{.latencySeconds = 0.03, .jitterSeconds = 0.01};
// Once every phone has settled, the phones run on this long so the last names and colours arrive
// everywhere, seconds of game time.
constexpr double SETTLE_SECONDS = 1.0;

// The code image as the lobby shows it, without its transparency.
bool WriteCode(LobbyPhone& host, const std::string& path) {
    // False when the lobby has no code texture yet or the file cannot be written.
    return host.In([&] {
        const auto* lobby = host.engine().FindObjectOfType<game::LobbyController>();
        const engine::Image* image = lobby ? lobby->QRimage.get() : nullptr;
        const engine::Texture* code = image ? image->sprite.texture.get() : nullptr;
        if (!code) return false;
        engine::RgbImage picture{code->width, code->height, {}};
        picture.rgb.reserve(size_t(code->width) * size_t(code->height) * 3);
        // Copies three bytes of every four: a 2 by 2 image has 16 bytes and gives 12. The bound i
        // + 3 leaves out an incomplete last pixel.
        for (size_t i = 0; i + 3 < code->rgba.size(); i += 4)
            picture.rgb.insert(picture.rgb.end(), code->rgba.begin() + long(i),
                               code->rgba.begin() + long(i) + 3);
        return engine::WritePng(picture, path);
    });
}

} // namespace

// Only makes up the name. The process id keeps processes apart, and the atomic counter keeps runs
// within one process apart, even when they start at the same time.
std::filesystem::path FreshLobbyFolder() {
    static std::atomic<int> runs{0};
    return std::filesystem::temp_directory_path() /
           ("dribbix_lobby_" + std::to_string(::getpid()) + "_" + std::to_string(runs++));
}

LobbyRunResult RunLobbyInMemory(const LobbyRunOptions& options) {
    LobbyRunResult result;
    const auto started = std::chrono::steady_clock::now();
    // Remembered for the end: a folder named by the caller is kept.
    const bool temporary = options.dataDir.empty();
    const std::filesystem::path root = temporary ? FreshLobbyFolder() : options.dataDir;
    {
        auto room =
            std::make_shared<const platform::SimulatedRoom>(platform::SimulatedRoom::Standard(options.seed));
        platform::SimulatedCloudAnchorStore cloud(options.seed);
        platform::net::MemoryHub hub(options.seed, LINK);
        std::vector<std::unique_ptr<LobbyPhone>> phones;
        try {
            for (int i = 1; i <= options.players; ++i) {
                GameOptions game;
                // With seed 1, phone 1 gets 17 and phone 2 gets 33.
                game.seed = options.seed + uint64_t(i) * LOBBY_PHONE_SEED_STRIDE;
                game.fixedFrameTime = FRAME_TIME;
                game.command = "dribbix sim lobby";
                game.room = room;
                game.cloud = &cloud;
                // Captures the hub by reference, so the hub has to outlive the phones.
                game.transport = [&hub] { return hub.CreateTransport(); };
                game.logToDataFolder = false; // the log is the process's, not one phone's
                game.deviceName = "Phone " + std::to_string(i);
                // The host keeps the build's version, so a different value here plays a version
                // mismatch.
                if (i > 1) game.appVersion = options.appVersion;
                const LobbyPhoneSetup setup{.index = i,
                                            .dataDir = root / ("phone-" + std::to_string(i)),
                                            .seed = game.seed,
                                            .relay = {}};
                phones.push_back(std::make_unique<LobbyPhone>(setup, game));
            }
        } catch (const std::runtime_error& e) {
            // One phone that cannot be built ends the run: the others are dropped, the summary has
            // no phones and asTheRulesSay stays false.
            result.error = e.what();
            phones.clear();
        }
        if (!phones.empty()) {
            LobbyPhone& host = *phones.front();
            // The callbacks hold a reference to the first phone, which is why the phones are later
            // removed from the back.
            for (size_t i = 1; i < phones.size(); ++i)
                phones[i]->HoldCameraTo(
                    {.showsCode = [&host] { return !host.ShownCode().empty(); },
                     .screen = [&host](int w, int h) { return host.ScreenPicture(w, h); }});
            for (auto& phone : phones)
                phone->Launch();

            // FRAME_TIME as a float is a hair over a sixtieth and the cast cuts off the fraction,
            // so 60 s allows 3599 rounds and the settled second takes 59.
            const int maxFrames = int(options.maxSeconds / double(FRAME_TIME));
            int settledFrames = 0, frame = 0;
            bool codeWritten = options.qrOut.empty();
            for (; frame < maxFrames && settledFrames < int(SETTLE_SECONDS / double(FRAME_TIME)); ++frame) {
                for (auto& phone : phones)
                    phone->Turn();
                // Tried once, in the first round that shows the code. A failed write is noted as
                // the error, but the run plays on.
                if (!codeWritten && !host.ShownCode().empty()) {
                    if (!WriteCode(host, options.qrOut)) result.error = "the code image could not be written";
                    codeWritten = true;
                }
                const bool settled =
                    std::all_of(phones.begin(), phones.end(), [](const auto& p) { return p->Settled(); });
                // One unsettled phone sets the count back to 0, so the closing second must be
                // unbroken.
                settledFrames = settled ? settledFrames + 1 : 0;
            }
            // An error noted earlier is kept rather than replaced by the timeout.
            if (frame >= maxFrames && result.error.empty())
                result.error = "the phones did not settle within " + std::to_string(int(options.maxSeconds)) +
                               " s of game time";

            result.summary.session = host.ShownCode();
            result.asTheRulesSay = result.error.empty();
            for (auto& phone : phones) {
                result.summary.phones.push_back(phone->Summary());
                // One phone off the rules, or an error noted before, makes the whole run false.
                result.asTheRulesSay = phone->EndedAsTheRulesSay() && result.asTheRulesSay;
            }
        }
        // The phones go, last first, before the hub and the cloud they use.
        while (!phones.empty())
            phones.pop_back();
    }
    // The block above has ended, so the phones and what they shared are gone before their files
    // are deleted. A failed removal does not change the result.
    if (temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Taken last, so it includes the teardown and the removal of the folder.
    result.summary.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace dribbix::sim
