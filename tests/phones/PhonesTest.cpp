// Several phones in one process: each keeps its own progress, game state, ad subscriptions and tuning;
// a run repeats exactly for a seed; the room and the cloud are the phones' common ground.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/core/Encryption.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/services/AdSwitch.h"
#include "game/services/FirstNetworkRewardedVideoHandler.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/desktop/ar/SimulatedARTrackingService.h"
#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "tests/support/PhoneHarness.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using H = game::PlayerPrefsHandler;
using test_support::HarnessPhone;
using test_support::PhoneHarness;

constexpr int PHONES = 3;

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

bool AllInMenu(PhoneHarness& phones) {
    for (int i = 0; i < phones.size(); ++i)
        if (phones[i].engine().activeSceneName() != game::SceneNames::MENU) return false;
    return true;
}

// Phone k's remote settings pick ad network k (2: none) and its own extra-time threshold.
void WriteRemoteSettings(int phone, const std::filesystem::path& dir) {
    std::ofstream(dir / "remote_settings.json")
        << "{\"AdSwitch\": " << phone << ", \"VIDEO_AD_SCORE_RATIO\": " << 0.25 * (phone + 1) << "}";
}

// XP as the phone's active store holds it, when that is the store file in dir (-1 otherwise). The phone
// holds its store's lock while it runs, so the file is read through the phone's own store.
int32_t StoredXp(const std::filesystem::path& dir) {
    auto* store = dynamic_cast<engine::SqlitePrefStore*>(engine::PlayerPrefs::store().get());
    if (!store || store->path() != (dir / "prefs.sqlite").string()) return -1;
    auto stored = store->Find(H::XP);
    auto plain = stored ? game::Encryption::resolveEncrypt(*stored) : std::nullopt;
    return plain ? std::stoi(std::string(plain->begin(), plain->end())) : -1;
}

TEST(Phones, EachKeepsItsOwnState) {
    QuietLog quiet;
    PhoneHarness phones({.phones = PHONES, .seed = 3, .prepare = WriteRemoteSettings});
    phones.Launch();
    ASSERT_TRUE(phones.RunUntil([&] { return AllInMenu(phones); }, 600));
    phones.Seconds(3.0); // the level table reads the remote settings two seconds after it starts

    std::vector<std::unique_ptr<game::FirstNetworkRewardedVideoHandler>> handlers(PHONES);
    const game::GameMode modes[PHONES] = {game::GameMode::FreeStyle, game::GameMode::Server,
                                          game::GameMode::Client};
    const float sizes[PHONES] = {game::SceneSizes::Table, game::SceneSizes::Floor, game::SceneSizes::Outdoor};

    struct Case {
        const char* what;
        std::function<void(HarnessPhone&)> write; // with the phone live; null: the game wrote it
        std::function<std::string(HarnessPhone&)> read;
        std::function<std::string(int)> expected;
    };
    const std::vector<Case> cases = {
        {"stored progress, in the phone's own data folder",
         [](HarnessPhone& p) { H::SetInt_Encyrpted(H::XP, 100 * (p.index() + 1)); },
         [](HarnessPhone& p) { return std::to_string(StoredXp(p.dataDir())); },
         [](int k) { return std::to_string(100 * (k + 1)); }},
        {"game mode", [&](HarnessPhone& p) { game::GameStateTracker::gameMode = modes[p.index()]; },
         [](HarnessPhone&) { return std::to_string(int(game::GameStateTracker::gameMode)); },
         [&](int k) { return std::to_string(int(modes[k])); }},
        {"scene size", [&](HarnessPhone& p) { game::GameStateTracker::sceneSize = sizes[p.index()]; },
         [](HarnessPhone&) { return std::to_string(game::GameStateTracker::sceneSize); },
         [&](int k) { return std::to_string(sizes[k]); }},
        {"ad network from the remote settings", nullptr,
         [](HarnessPhone&) { return std::to_string(game::AdSwitch); },
         [](int k) { return std::to_string(k); }},
        {"tuning from the remote settings", nullptr,
         [](HarnessPhone&) {
             return std::to_string(game::AdventureGamePlayController::VIDEO_AD_SCORE_RATIO);
         },
         [](int k) { return std::to_string(0.25f * float(k + 1)); }},
        // One subscription per phone: a process-wide "subscribed" flag would leave the later phones'
        // networks unheard.
        {"ad network events subscribed",
         [&](HarnessPhone& p) {
             handlers[size_t(p.index())] =
                 std::make_unique<game::FirstNetworkRewardedVideoHandler>(p.engine(), "unit-a", "unit-i");
         },
         [](HarnessPhone& p) {
             return std::to_string(
                 p.engine().Service<platform::FirstAdNetwork>()->onAdRewarded.ConnectedCount());
         },
         [](int) { return std::string("1"); }},
        {"application version",
         [](HarnessPhone& p) { engine::Application::version = "1.4." + std::to_string(p.index()); },
         [](HarnessPhone&) { return engine::Application::version; },
         [](int k) { return "1.4." + std::to_string(k); }},
        {"log lines",
         [](HarnessPhone& p) { engine::Log::Info("phone " + std::to_string(p.index()) + " says hi"); },
         [](HarnessPhone& p) {
             std::string said;
             for (const std::string& line : p.log().Texts())
                 if (line.ends_with(" says hi")) said += line;
             return said;
         },
         [](int k) { return "phone " + std::to_string(k) + " says hi"; }},
        {"data folder", nullptr, [](HarnessPhone&) { return engine::Application::dataPath; },
         [&](int k) { return phones[k].dataDir().string(); }},
    };

    for (const Case& c : cases)
        if (c.write)
            for (int k = 0; k < PHONES; ++k)
                phones[k].In([&] { c.write(phones[k]); });
    phones.Frames(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < PHONES; ++k)
            EXPECT_EQ(phones[k].In([&] { return c.read(phones[k]); }), c.expected(k)) << "phone " << k;
    }
    // Outside every phone the process's own values are live, untouched by the phones.
    EXPECT_EQ(game::GameStateTracker::gameMode, game::GameMode::Adventure);
    EXPECT_EQ(engine::Application::dataPath, "");

    for (int k = 0; k < PHONES; ++k)
        phones[k].In([&] { handlers[size_t(k)].reset(); });
}

// Each phone goes from the start scene through the menu into Free Style and looks for a surface from
// its own spot; the digest of every phone after each half second.
std::vector<uint64_t> PlayFreeStyle(uint64_t seed) {
    PhoneHarness phones({.phones = 2, .seed = seed});
    std::vector<uint64_t> digests;
    phones.Launch();
    if (!phones.RunUntil([&] { return AllInMenu(phones); }, 600)) return digests;
    phones.Frames(2);
    for (int k = 0; k < phones.size(); ++k) {
        phones[k].Press("WelcomeCloseButton");
        phones[k].Step();
        for (const char* button : {"FreeStyleButton", "OutdoorSizeButton", "LaunchButton"}) {
            EXPECT_TRUE(phones[k].Press(button)) << button;
            phones[k].Step();
        }
        phones[k].hand().LookAt({0.5f * float(k), 0.0f, 1.0f});
    }
    for (int i = 0; i < 8; ++i) {
        phones.Seconds(0.5);
        digests.push_back(phones.StateHash());
    }
    EXPECT_EQ(phones[1].engine().activeSceneName(), game::SceneNames::LEVEL_CLASSIC);
    return digests;
}

TEST(Phones, RunTheSameForASeed) {
    QuietLog quiet;
    const std::vector<uint64_t> first = PlayFreeStyle(11);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_NE(first.front(), first.back()) << "the digest follows the game";
    EXPECT_EQ(PlayFreeStyle(11), first);
}

TEST(Phones, ShareOneRoomAndOneCloud) {
    QuietLog quiet;
    PhoneHarness phones({.phones = 2, .seed = 5});
    EXPECT_EQ(&phones[0].ar().room(), &phones.room());
    EXPECT_EQ(&phones[1].ar().room(), &phones.room());

    for (int k = 0; k < 2; ++k)
        phones[k].In([&] { phones[k].ar().StartSession({.cloudAnchorsEnabled = true}); });
    ASSERT_TRUE(phones.RunUntil(
        [&] {
            return phones[0].ar().status() == platform::ARSessionStatus::Tracking &&
                   phones[1].ar().status() == platform::ARSessionStatus::Tracking;
        },
        120));
    // The phones' tracking frames lie at different places in the room.
    ASSERT_NE(phones[0].ar().trackingOrigin().position, phones[1].ar().trackingOrigin().position);

    // On the table top, where phone 1 then looks: a resolve finds only what the camera sees.
    const glm::vec3 spot{0.3f, 0.75f, 0.0f};
    const platform::Pose hostedInTracking =
        platform::Compose(platform::Inverse(phones[0].ar().trackingOrigin()), platform::Pose{spot});
    phones[1].hand().LookAt(spot);
    std::optional<platform::CloudAnchorResult> hosted, resolved;
    phones[0].In([&] {
        auto anchor = phones[0].ar().CreateAnchor(hostedInTracking);
        ASSERT_TRUE(anchor);
        phones[0].ar().HostCloudAnchor(*anchor, [&](const platform::CloudAnchorResult& r) { hosted = r; });
    });
    ASSERT_TRUE(phones.RunUntil([&] { return hosted.has_value(); }, 300));
    ASSERT_EQ(hosted->response, platform::CloudServiceResponse::Success);
    EXPECT_EQ(phones.cloud().size(), 1u);

    phones[1].In([&] {
        phones[1].ar().ResolveCloudAnchor(hosted->cloudId,
                                          [&](const platform::CloudAnchorResult& r) { resolved = r; });
    });
    ASSERT_TRUE(phones.RunUntil([&] { return resolved.has_value(); }, 300));
    ASSERT_EQ(resolved->response, platform::CloudServiceResponse::Success);
    const auto resolvedInTracking = phones[1].ar().AnchorPose(resolved->anchor);
    ASSERT_TRUE(resolvedInTracking);

    // Both phones see the anchor at one place in the room.
    const glm::vec3 hostRoom =
        platform::TransformPoint(phones[0].ar().trackingOrigin(), hostedInTracking.position);
    const glm::vec3 joinRoom =
        platform::TransformPoint(phones[1].ar().trackingOrigin(), resolvedInTracking->position);
    EXPECT_LT(glm::distance(hostRoom, joinRoom), 0.0101f);
}

} // namespace
