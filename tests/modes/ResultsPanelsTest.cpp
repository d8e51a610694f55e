// The results panels of an Adventure round: the count-up of the points, the stars lit one by one with
// the new-level badge, and the fail panel's try-again sound, count and hint.
#include "tests/modes/RoundFixture.h"

#include "game/modes/AdventureFailPanelController.h"
#include "game/modes/AdventureSuccessPanelController.h"
#include "game/modes/Hints.h"

#include <algorithm>
#include <vector>

namespace modes_test {
namespace {

class ResultsPanelsTest : public RoundFixture {
protected:
    // StartAdventure builds the panels, so it has to run before the look-ups; passing true to Find
    // also finds panels that are still hidden.
    ResultsPanelsTest() {
        StartAdventure();
        success = engine.Find("SuccessPanel", true)->GetComponent<game::AdventureSuccessPanelController>();
        fail = engine.Find("FailPanel", true)->GetComponent<game::AdventureFailPanelController>();
    }
    // Find without the flag skips hidden objects. XPText is read for both panels, so a test keeps
    // only one of them active at a time.
    std::string Text(const char* name) const { return engine.Find(name)->GetComponent<engine::Text>()->text; }
    /// The counter's text once per frame until it shows "+" xp " XP"; the game time when it did.
    std::vector<std::string> CountUp(const char* textName, int xp, double* endedAt = nullptr) {
        // The text present before any further frame is the first entry; later ones are added only
        // on a change, so a frame that repeats a value leaves no trace.
        std::vector<std::string> shown{Text(textName)};
        engine.RunUntil(
            [&] {
                if (Text(textName) != shown.back()) shown.push_back(Text(textName));
                return shown.back() == "+" + std::to_string(xp) + " XP";
            },
            60 * 30);
        if (endedAt) *endedAt = engine.time().time;
        return shown;
    }

    game::AdventureSuccessPanelController* success = nullptr;
    game::AdventureFailPanelController* fail = nullptr;
};

TEST_F(ResultsPanelsTest, PointsCountUpByTheFramesShareAndEndExactly) {
    struct Case {
        int xp;
        // The points divided by 60 and rounded up: 100 gives 1.67 and so 2, 20 gives 0.33 and so
        // 1, 390 gives 6.5 and so 7.
        int step; ///< at 60 frames per second
    };
    for (const Case c : {Case{100, 2}, Case{20, 1}, Case{390, 7}}) {
        SCOPED_TRACE(c.xp);
        success->gameObject().SetActive(true);
        success->SetPanelValues(12, c.xp, false, 3);
        const auto shown = CountUp("XPText", c.xp);
        ASSERT_GE(shown.size(), 2u);
        // The last entry is left out because it may be a shorter step: 390 goes by sevens to 385
        // in 55 steps and then to 390, not 392.
        for (size_t i = 0; i + 1 < shown.size(); ++i)
            EXPECT_EQ(shown[i], "+" + std::to_string(c.step * int(i + 1)) + " XP");
        EXPECT_EQ(shown.back(), "+" + std::to_string(c.xp) + " XP");
        success->gameObject().SetActive(false);
    }
}

TEST_F(ResultsPanelsTest, StarsLightAQuarterSecondApartThenTheBadge) {
    struct Case {
        int stars;
        bool newLevel;
        std::vector<double> starTimes; ///< after the count ended
        // Half a second after the last star: 0.75 + 0.5 = 1.25 with three, 0 + 0.5 with none.
        double badgeAt;                ///< negative: never shown
    };
    const Case cases[] = {
        {3, true, {0.25, 0.5, 0.75}, 1.25},
        {1, false, {0.25}, -1},
        {0, true, {}, 0.5},
        {4, true, {}, -1}, // outside 0..3: nothing lit, no badge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        success->gameObject().SetActive(true);
        success->SetPanelValues(12, 20, c.newLevel, c.stars);
        double countEnded = 0;
        CountUp("XPText", 20, &countEnded);

        std::vector<double> lit;
        double badge = -1;
        // 120 frames are two seconds at 60 per second, enough to pass the latest event at 1.25 and
        // to notice a star or badge that should not come.
        for (int frame = 0; frame < 120; ++frame) {
            engine.Step(engine.fixedFrameTime);
            const double t = engine.time().time - countEnded;
            // Starts at the first star not yet seen, so each star is recorded once, with the time
            // of the frame that first shows it.
            for (int k = int(lit.size()); k < 3; ++k)
                if (engine.Find(("Star" + std::to_string(k + 1) + "Active").c_str())) lit.push_back(t);
            if (badge < 0 && engine.Find("NewLevelBadge")) badge = t;
        }
        ASSERT_EQ(lit.size(), c.starTimes.size());
        for (size_t k = 0; k < lit.size(); ++k)
            EXPECT_NEAR(lit[k], c.starTimes[k], 1.5 / 60);
        if (c.badgeAt < 0)
            EXPECT_LT(badge, 0);
        else
            EXPECT_NEAR(badge, c.badgeAt, 1.5 / 60);
        // Unearned stars show their passive look.
        for (int k = int(lit.size()); k < 3; ++k)
            EXPECT_NE(engine.Find(("Star" + std::to_string(k + 1) + "Passive").c_str()), nullptr);
        success->gameObject().SetActive(false);
    }
}

TEST_F(ResultsPanelsTest, FailPanelPlaysTryAgainThenCountsAndShowsAHint) {
    fail->gameObject().SetActive(true);
    fail->SetPanelValues(80);
    auto* source = fail->audioSource.get();
    ASSERT_EQ(source->oneShotCount(), 1);
    EXPECT_EQ(source->oneShots().back().clip->name, "try_again");
    EXPECT_EQ(Text("XPText"), "+0 XP");
    // Unlike the success panel, whose count shows its first step at once, this one must still
    // stand at +0 after 0.9 s.
    engine.Run(0.9);
    EXPECT_EQ(Text("XPText"), "+0 XP");
    double ended = 0;
    CountUp("XPText", 80, &ended);
    EXPECT_EQ(source->oneShots().back().clip->name, "score_counter");

    const game::Hints hints(engine);
    // The hint is drawn at random, so only its membership in the list can be checked.
    EXPECT_NE(std::find(hints.hintsList.begin(), hints.hintsList.end(), Text("HintText")),
              hints.hintsList.end());
}

TEST_F(ResultsPanelsTest, HintsComeFromTheTableInOrderAndAreDrawnUniformly) {
    game::Hints hints(engine);
    ASSERT_EQ(hints.hintsList.size(), 6u);
    EXPECT_EQ(hints.HINT1, "Use the dot indicator at the center of the screen to aim precisely at the hoop.");
    EXPECT_EQ(hints.hintsList[5], "Try to score serially to activate your ball's combo powers.");
    std::vector<int> drawn(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const auto hint = hints.GenerateHint();
        drawn[size_t(std::find(hints.hintsList.begin(), hints.hintsList.end(), hint) -
                     hints.hintsList.begin())]++;
    }
    // 6000 draws over 6 hints give 1000 each with a standard deviation of about 29, so 120 is some
    // four of them.
    for (int n : drawn)
        EXPECT_NEAR(n, 1000, 120);
}

} // namespace
} // namespace modes_test
