// A player who leaves a match, at each stage of it: in the lobby, while the host shares the hoop, in the
// countdown, in play and on the results. Three bot phones play one short round; when the host reaches
// the stage, the third phone's game shuts its session down (as a phone that is closed or loses its link).
// The host and the other player must still play the round to its end and get back to the menu, and
// the round they end must show only the two of them, on the live scoreboard and on the results.
#include "apps/sim/MatchBot.h"
#include "apps/sim/MultiplayerMatch.h"
#include "engine/core/Engine.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/multiplayer/MultiPlayerGamePlayPanelScoreBoardController.h"
#include "game/multiplayer/MultiPlayerSuccesspanel.h"
#include "platform/net/NetworkLayer.h"
#include "tests/round/MatchFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using namespace dribbix::sim;
using roundtest::MatchFolder;
using roundtest::QuietLog;

namespace {

constexpr int ROUND_TIME = 4;
/// Frames the match takes at most (its game time at 60 frames a second).
constexpr int MAX_FRAMES = 60 * 120;
constexpr int LEAVER = 2;

/// What one phone's play scene shows, read with the phone's values live.
struct Shown {
    bool playScene = false;
    game::GameState state = game::GameState::SearchingPlane;
    game::MultiPlayerGamePlayController* round = nullptr;
    bool countdown = false;
    bool results = false;
    size_t scoreboardRows = 0;
    size_t resultRows = 0;
    size_t players = 0;
};

Shown Look(MultiplayerMatch& match, int phone) {
    Shown s;
    match.In(phone, [&] {
        engine::Engine& e = match.engine(phone);
        s.playScene = e.activeSceneName() == game::SceneNames::LEVEL_CLASSIC;
        s.state = game::GameStateTracker::gameState;
        s.players = game::CharacterObjectRegistry::AllPlayersDictionary().Records().size();
        if (!s.playScene) return;
        s.round = e.FindObjectOfType<game::MultiPlayerGamePlayController>();
        if (const engine::GameObject* countdown = s.round ? s.round->countDownTimerPanel.get() : nullptr)
            s.countdown = countdown->activeInHierarchy();
        if (const auto* board = e.FindObjectOfType<game::MultiPlayerGamePlayPanelScoreBoardController>())
            s.scoreboardRows = board->rowList.size();
        if (const auto* panel = e.FindObjectOfType<game::MultiPlayerSuccesspanel>()) {
            s.results = true;
            s.resultRows = panel->rows().size();
        }
    });
    return s;
}

struct Stage {
    const char* name;
    /// The host has reached the stage.
    std::function<bool(MultiplayerMatch&, const Shown& host)> reached;
    /// The round the others end was played without the leaver.
    bool roundWithout = true;
};

void PrintTo(const Stage& stage, std::ostream* out) {
    *out << stage.name;
}

} // namespace

class PlayerLeaves : public ::testing::TestWithParam<Stage> {};

TEST_P(PlayerLeaves, TheOthersPlayTheRoundToItsEndWithoutThem) {
    QuietLog quiet;
    const Stage& stage = GetParam();
    MatchFolder folder;
    MatchOptions options;
    options.players = 3;
    options.rounds = 1;
    options.seed = 21;
    options.roundTime = ROUND_TIME;
    options.size = "table";
    options.dataDir = folder.path.string();
    MultiplayerMatch match(options);
    ASSERT_TRUE(match.ready()) << match.error();

    bool left = false;
    // What each of the two others showed when their results first came up.
    std::optional<Shown> endOf[2];
    for (int frame = 0; frame < MAX_FRAMES && !(match.bot(0).done() && match.bot(1).done()); ++frame) {
        match.Step();
        const Shown host = Look(match, 0);
        if (!left && stage.reached(match, host)) {
            match.In(LEAVER, [&] {
                if (auto* layer = match.engine(LEAVER).Service<platform::net::NetworkLayer>())
                    layer->Shutdown();
            });
            left = true;
        }
        for (int phone = 0; phone < 2; ++phone)
            if (!endOf[phone]) {
                const Shown s = phone == 0 ? host : Look(match, phone);
                if (s.results) endOf[phone] = s;
            }
    }
    ASSERT_TRUE(left) << "the host never reached the stage";
    EXPECT_TRUE(match.bot(0).done()) << "the host is stuck at " << match.bot(0).stepName();
    EXPECT_TRUE(match.bot(1).done()) << "the other player is stuck at " << match.bot(1).stepName();
    if (!stage.roundWithout) return;
    for (int phone = 0; phone < 2; ++phone) {
        SCOPED_TRACE(phone == 0 ? "the host" : "the other player");
        ASSERT_TRUE(endOf[phone]) << "no results";
        EXPECT_EQ(endOf[phone]->players, 2u);
        EXPECT_EQ(endOf[phone]->scoreboardRows, 2u);
        EXPECT_EQ(endOf[phone]->resultRows, 2u);
    }
}

const Stage STAGES[] = {
    {"in the lobby",
     [](MultiplayerMatch& m, const Shown& host) {
         return !host.playScene && host.players == 3 &&
                m.engine(0).activeSceneName() == game::SceneNames::LOBBY;
     }},
    {"while the host shares the hoop",
     [](MultiplayerMatch&, const Shown& host) {
         return host.state == game::GameState::Server_HostingCloudAnchor;
     }},
    {"in the countdown",
     [](MultiplayerMatch&, const Shown& host) {
         return host.state == game::GameState::PlayingMulti && host.countdown;
     }},
    {"in play",
     [](MultiplayerMatch&, const Shown& host) {
         return host.state == game::GameState::PlayingMulti && !host.countdown && host.round &&
                host.round->timeLeft < ROUND_TIME - 1.5f;
     }},
    {"on the results", [](MultiplayerMatch&, const Shown& host) { return host.results; }, false},
};

INSTANTIATE_TEST_SUITE_P(Stages, PlayerLeaves, ::testing::ValuesIn(STAGES),
                         [](const ::testing::TestParamInfo<Stage>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });
