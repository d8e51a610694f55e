// Every screen of a whole multiplayer match as the players see it, on the host and on the joining phone:
// the lobby, the shared-anchor steps with the ball choice beneath them, the countdown, the round and
// its results. The layout check (with the window's fonts) fails on a shown control that a tap at its
// centre does not reach, and on a text that runs out of its box, into another or under a panel. The
// bots themselves press every control they use at its centre, so a covered control stops the match. The
// host's player takes their time over the ball: they choose only once the start is offered, so that the
// screen with both is looked at too.
// Each screen size and language is its own test.
#include "apps/play/LayoutWatch.h"
#include "apps/sim/MultiplayerMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameStateTracker.h"
#include "game/scenes/PlaySceneParts.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <unistd.h>

namespace {

struct Screen {
    int width, height;
    const char* language;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height << " " << screen.language;
}

/// Frames a match of one short round takes at most (its game time at 60 frames a second).
constexpr int MAX_FRAMES = 60 * 120;

class MatchLayout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        static std::atomic<int> count{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("dribbix_match_layout_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
        std::filesystem::remove_all(dir_);
        setenv("DRIBBIX_LANGUAGE", GetParam().language, 1);
    }
    void TearDown() override {
        unsetenv("DRIBBIX_LANGUAGE");
        engine::Log::SetStderr(true);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path dir_;
};

TEST_P(MatchLayout, EveryScreenOfTheHostAndTheJoiningPhoneIsClean) {
    dribbix::sim::MatchOptions options;
    options.players = 2;
    options.rounds = 1;
    options.seed = 5;
    options.roundTime = 3;
    options.size = "table";
    options.dataDir = dir_.string();
    dribbix::sim::MultiplayerMatch match(options);
    ASSERT_TRUE(match.ready()) << match.error();
    std::vector<std::unique_ptr<dribbix::play::LayoutWatch>> watches;
    for (int phone = 0; phone < match.size(); ++phone) {
        engine::Screen& screen = match.engine(phone).screen();
        screen.width = GetParam().width;
        screen.height = GetParam().height;
        screen.safeArea = {0, 0, float(screen.width), float(screen.height)};
        watches.push_back(std::make_unique<dribbix::play::LayoutWatch>(match.engine(phone)));
    }
    for (int frame = 0; frame < MAX_FRAMES && !match.Finished(); ++frame) {
        match.In(0, [&] {
            engine::GameObject* select = match.engine(0).Find("SelectButton");
            if (select && select->parent() && select->parent()->name() == game::BALL_SELECTION_PANEL)
                select->GetComponent<engine::Button>()->interactable =
                    game::GameStateTracker::gameState == game::GameState::Server_WaitingClickToStartMulti;
        });
        match.Step();
        for (int phone = 0; phone < match.size(); ++phone)
            match.In(phone, [&] { watches[size_t(phone)]->AfterFrame(); });
    }
    ASSERT_TRUE(match.Finished()) << "every phone back in the menu after the round: " << match.error();
    for (int phone = 0; phone < match.size(); ++phone) {
        SCOPED_TRACE(phone == 0 ? "the host" : "the joining phone");
        for (const std::string& problem : watches[size_t(phone)]->problems())
            ADD_FAILURE() << problem;
    }
}

// The window's own size (as the gallery shows it), a full-size and a shorter phone, and a landscape
// screen.
INSTANTIATE_TEST_SUITE_P(Screens, MatchLayout,
                         ::testing::Values(Screen{540, 1170, "en"}, Screen{540, 1170, "de"},
                                           Screen{1080, 2340, "en"}, Screen{720, 1280, "de"},
                                           Screen{2340, 1080, "en"}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "_" +
                                    std::to_string(info.param.height) + "_" + info.param.language;
                         });

} // namespace
