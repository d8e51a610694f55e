// The countdown panel as the play scene builds it: 3, 2, 1, TIP-OFF a second apart with three beeps
// and a final sound, then the panel goes and the thrower may throw; every run starts at 3.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/modes/CountdownAnimation.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/shot/Player.h"

#include <gtest/gtest.h>

namespace menus_test {
namespace {

struct Countdown {
    engine::Engine engine;
    game::Player* player;
    engine::GameObject* panel;
    engine::Text* text;
    engine::AudioSource *beep, *final;

    Countdown() {
        engine::Log::SetStderr(false);
        player = &engine.CreateObject("Player").AddComponent<game::Player>();
        game::AddPlayCountdown(engine);
        panel = engine.Find("CountDownTimerPanel", true);
        auto* number = panel->FindChild("CountDownTimer");
        text = number->GetComponent<engine::Text>();
        beep = number->GetComponent<engine::AudioSource>();
        final = panel->GetComponent<engine::AudioSource>();
    }
    ~Countdown() { engine::Log::SetStderr(true); }
    /// Runs frames until the game time since start is at least seconds.
    void RunTo(double start, double seconds) {
        engine.RunUntil([&] { return engine.time().time - start >= seconds; }, 100000);
    }
};

TEST(Countdown, EveryRunCountsThreeTwoOneTipOffAndThenLetsTheThrowerThrow) {
    Countdown c;
    // The second run is cut off halfway (the panel hidden by someone else); the third must still start at 3.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        c.player->isPaused = true;
        c.panel->SetActive(true);
        const double start = c.engine.time().time;
        c.engine.Step(c.engine.fixedFrameTime);
        if (run == 1) {
            c.RunTo(start, 1.5);
            EXPECT_EQ(c.text->text, "2");
            c.panel->SetActive(false);
            continue;
        }
        struct Step {
            double at;
            const char* text;
            const engine::AudioSource* lastPlayed;
        };
        const Step steps[] = {
            {0.5, "3", c.beep}, {1.5, "2", c.beep}, {2.5, "1", c.beep}, {3.5, "TIP-OFF", c.final}};
        for (const Step& step : steps) {
            c.RunTo(start, step.at);
            EXPECT_EQ(c.text->text, step.text);
            EXPECT_TRUE(c.panel->activeSelf());
            EXPECT_TRUE(c.player->isPaused);
            // The sound of this step started in this step's second.
            const double played = step.lastPlayed->playStartTime() - start;
            EXPECT_GE(played, step.at - 0.6);
            EXPECT_LE(played, step.at);
        }
        EXPECT_LT(c.beep->playStartTime() - start, 3.0); // no beep for the tip-off
        c.RunTo(start, 4.1);
        EXPECT_FALSE(c.panel->activeSelf());
        EXPECT_FALSE(c.player->isPaused);
        EXPECT_EQ(c.panel->GetComponent<game::CountdownAnimation>()->behaviour.countdowntime, 3);
    }
}

} // namespace
} // namespace menus_test
