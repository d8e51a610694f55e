// What one result stores: every value an Adventure success or a Free Style basket changes goes to the
// store in one write, so a game cut off at any moment keeps all of it or none. A store that refuses the
// write leaves nothing that claims the result was kept: no report, no unlock shown, no completion event.
#include "tests/modes/RoundFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/modes/AdventureSuccessPanelController.h"

#include <algorithm>
#include <functional>

namespace modes_test {
namespace {

using H = game::PlayerPrefsHandler;

struct ResultCase {
    const char* name;
    bool adventure;
    int32_t storedBest; ///< Free Style's stored high score before the basket
    std::vector<std::u16string_view> keys;
};

class ResultWriteTest : public RoundFixture, public ::testing::WithParamInterface<ResultCase> {
protected:
    game::AdventureGamePlayController& StartFirstLevel() {
        auto& round = StartAdventure();
        FinishCountdown();
        RunClockTo(round, 30.0f);
        return round;
    }
    void WinTheFirstLevel() {
        auto& round = StartFirstLevel();
        round.IncrementScore(float(round.scoreNeeded)); // one basket reaches the target
    }
};

INSTANTIATE_TEST_SUITE_P(
    Results, ResultWriteTest,
    ::testing::Values(ResultCase{"adventure_success",
                                 true,
                                 0,
                                 {H::XP, H::SCENE_CLASSIC_SENIOR_UNLOCKED, H::SCENE_CLASSIC_STAR_COUNT}},
                      ResultCase{"free_style_new_best", false, 0, {H::XP, H::FREE_STYLE_HIGH_SCORE}},
                      ResultCase{"free_style_below_best", false, 500, {H::XP}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ResultWriteTest, EachResultIsOneWriteOfEveryValueItChanges) {
    const ResultCase& c = GetParam();
    StoreInt(H::FREE_STYLE_HIGH_SCORE, c.storedBest);
    // The round starts first; only the result's writes are counted.
    std::function<void()> result;
    if (c.adventure) {
        auto& round = StartFirstLevel();
        result = [&round] { round.IncrementScore(float(round.scoreNeeded)); };
    } else {
        auto& round = StartFreeStyle();
        result = [&round] { round.IncrementScore(2.0f); };
    }
    const size_t before = prefs.store->writes.size();
    result();
    ASSERT_EQ(prefs.store->writes.size(), before + 1);
    std::vector<std::u16string> written = prefs.store->writes.back();
    std::vector<std::u16string> expected(c.keys.begin(), c.keys.end());
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
}

class RefusedResultWriteTest : public ResultWriteTest {};

TEST_F(RefusedResultWriteTest, ClaimsNothing) {
    const int failedBefore = engine::PlayerPrefs::FailedWriteCount();
    int announced = 0;
    engine::Connection heard =
        engine::PlayerPrefs::WriteFailed().Connect([&](const engine::PrefStore&) { ++announced; });
    prefs.store->failBatches = true;
    WinTheFirstLevel();

    EXPECT_EQ(StoredInt(H::XP), 0);
    EXPECT_EQ(StoredInt(H::SCENE_CLASSIC_SENIOR_UNLOCKED), 0);
    EXPECT_EQ(StoredInt(H::SCENE_CLASSIC_STAR_COUNT), 0);
    EXPECT_TRUE(leaderboard.reports.empty());
    EXPECT_EQ(analytics.Count("LEVEL_CLASSIC_JUNIOR_COMPLETED"), 0);
    auto* panel = engine.Find("SuccessPanel")->GetComponent<game::AdventureSuccessPanelController>();
    EXPECT_FALSE(panel->SuccesPanelNewLevel);
    EXPECT_EQ(engine::PlayerPrefs::FailedWriteCount(), failedBefore + 1);
    EXPECT_EQ(announced, 1);
}

} // namespace
} // namespace modes_test
