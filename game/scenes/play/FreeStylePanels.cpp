/*
 * Builds the free style round: score and high score texts, the celebration of a new record, a
 * reload button and two information panels. The FreeStyleGamePlayController on the main panel
 * receives pointers to these parts and drives them.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/modes/HighScoreAnimator.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"

namespace game {
namespace {

using namespace panels;

// Builds a hidden text panel whose OK button only hides it again. No callback reaches the round,
// so closing it is not reported.
engine::GameObject& BuildInfoPanel(engine::Engine& engine, engine::GameObject& canvas, const char* name,
                                   const char* key) {
    auto& panel = HiddenPanel(engine, canvas, name, {0.08f, 0.3f}, {0.92f, 0.7f});
    LocalizedLabel(engine, panel, "Text", key, {0.05f, 0.35f}, {0.95f, 0.95f}, 40);
    // Copied into the callback, which outlives the local panel reference.
    engine::Ref<engine::GameObject> self(&panel);
    ActionButton(engine, panel, "OkButton", "ok", {0.25f, 0.06f}, {0.75f, 0.28f}, [self] {
        if (auto* p = self.get()) p->SetActive(false);
    });
    return panel;
}

} // namespace

// Leaves the round's panel inactive, so free style stays out of sight until that panel is
// activated.
void AddPlayFreeStylePanels(engine::Engine& engine) {
    engine.Build([&] {
        auto& canvas = PlaySceneCanvas(engine);
        auto& panel = engine.CreateObject(FREE_STYLE_GAME_PLAY_PANEL, &canvas);
        panel.AddComponent<engine::RectBox>();
        auto& round = panel.AddComponent<FreeStyleGamePlayController>();

        auto& score = Label(engine, panel, "ScoreText", {0.3f, 0.88f}, {0.7f, 0.97f}, 80);
        // Placed on the text's object so that the score itself can be animated.
        score.gameObject().AddComponent<engine::Animator>();
        round.scoreText = &score;
        LocalizedLabel(engine, panel, "HighScoreLabel", "high_score", {0.04f, 0.93f}, {0.28f, 0.97f}, 32);
        round.highScoreText = &Label(engine, panel, "HighScoreText", {0.04f, 0.89f}, {0.28f, 0.93f}, 40);

        // Below the middle of the screen and where the hoop usually stands: clear of the aim point, of the
        // wind's arrow under the score and of the basket's points, which rise from the rim.
        auto& celebration = LocalizedLabel(engine, panel, "HighScoreCelebration", "new_high_score",
                                           {0.1f, 0.4f}, {0.9f, 0.47f}, 56);
        // Transparent at rest: the front end shows it only while its "play" animation runs.
        celebration.color = {1.0f, 0.8f, 0.1f, 0.0f};
        celebration.gameObject().AddComponent<engine::Animator>();
        // Animator, sound and HighScoreAnimator share the celebration's object, and the round
        // keeps just the HighScoreAnimator as its handle to it.
        celebration.gameObject().AddComponent<engine::AudioSource>().clip =
            engine::MakeClip("high_score", 2.0f);
        round.highScoreAnimator = &celebration.gameObject().AddComponent<HighScoreAnimator>();

        engine::Ref<FreeStyleGamePlayController> ref(&round);
        ActionButton(engine, panel, "ReloadButton", "reset_ar", {0.74f, 0.02f}, {0.97f, 0.07f}, [ref] {
            if (auto* r = ref.get()) r->ReloadScene();
        });

        // Both information panels hang on the canvas, not under the round's panel, so their
        // visibility does not depend on it.
        round.introPanel = &BuildInfoPanel(engine, canvas, "FreeStyleIntroPanel", "free_style_intro");
        round.windInfoPanel = &BuildInfoPanel(engine, canvas, "FreeStyleWindInfoPanel", "wind_info");
        BelowTheCountdown(*round.windInfoPanel);
        panel.SetActive(false);
    });
}

} // namespace game
