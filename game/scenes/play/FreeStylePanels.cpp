#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/modes/HighScoreAnimator.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/DelayedObjectDeactivatorInSeconds.h"

namespace game {
using namespace panels;

namespace {

// Whole seconds the new-record note stays.
constexpr int32_t HIGH_SCORE_NOTE_SECONDS = 2;

} // namespace

void AddPlayFreeStylePanels(engine::Engine& engine) {
    engine.Build([&] {
        auto& canvas = PlaySceneCanvas(engine);
        auto& panel = engine.CreateObject(FREE_STYLE_GAME_PLAY_PANEL, &canvas);
        panel.AddComponent<engine::RectBox>();
        auto& round = panel.AddComponent<FreeStyleGamePlayController>();

        auto& score = Label(engine, panel, "ScoreText", {0.3f, 0.88f}, {0.7f, 0.97f}, 80);
        score.gameObject().AddComponent<engine::Animator>();
        round.scoreText = &score;
        LocalizedLabel(engine, panel, "HighScoreLabel", "high_score", {0.04f, 0.93f}, {0.28f, 0.97f}, 32);
        round.highScoreText = &Label(engine, panel, "HighScoreText", {0.04f, 0.89f}, {0.28f, 0.93f}, 40);

        // Below the middle of the screen and where the hoop usually stands: clear of the aim point, of the
        // wind's arrow under the score and of the basket's points, which rise from the rim.
        auto& celebration = LocalizedLabel(engine, panel, "HighScoreCelebration", "new_high_score",
                                           {0.1f, 0.4f}, {0.9f, 0.47f}, 56);
        // Hidden at rest: a new record shows it, and it hides itself again once the player has seen it.
        celebration.color = {1.0f, 0.8f, 0.1f, 1.0f};
        celebration.gameObject().AddComponent<engine::Animator>();
        celebration.gameObject().AddComponent<engine::AudioSource>().clip =
            engine::MakeClip("high_score", 2.0f);
        round.highScoreAnimator = &celebration.gameObject().AddComponent<HighScoreAnimator>();
        celebration.gameObject().AddComponent<DelayedObjectDeactivatorInSeconds>().delayTimeToDeactivate =
            HIGH_SCORE_NOTE_SECONDS;
        celebration.gameObject().SetActive(false);

        engine::Ref<FreeStyleGamePlayController> ref(&round);
        ActionButton(engine, panel, "ReloadButton", "reset_ar", {0.74f, 0.02f}, {0.97f, 0.07f}, [ref] {
            if (auto* r = ref.get()) r->ReloadScene();
        });
        PauseButton(engine, panel);

        round.introPanel =
            &InfoPanel(engine, canvas, "FreeStyleIntroPanel", "free_style", "free_style_intro", {});
        round.windInfoPanel =
            &InfoPanel(engine, canvas, "FreeStyleWindInfoPanel", "wind_title", "wind_info", {});
        BelowTheCountdown(*round.windInfoPanel);
        panel.SetActive(false);
    });
}

} // namespace game
