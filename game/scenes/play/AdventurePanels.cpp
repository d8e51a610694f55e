/*
 * Builds the Adventure round's screen: the play panel with score, time and controls, and the
 * success, fail, extra-time, intro and wind panels around it. The round controller sits on the
 * play panel and holds references to the other panels. The three outcome panels get a Ref back to
 * the round, and their buttons call their own controllers, which act on it. The play panel has to
 * be built before the intro controller, which looks it up by name.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/modes/AdventureFailPanelController.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/AdventureSuccessPanelController.h"
#include "game/modes/StarsController.h"
#include "game/modes/WatchVideoController.h"
#include "game/scenes/BonusTemplate.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"

#include <string>

namespace game {
namespace {

using namespace panels;
using Round = engine::Ref<AdventureGamePlayController>;

// Everything is wired to the panel's own controller: the localized title is fixed, while the time
// and XP labels get no text here and are handed over for the controller to fill. The stars have a
// controller and sound source of their own on the row object.
engine::GameObject& BuildSuccessPanel(engine::Engine& engine, engine::GameObject& canvas,
                                      const Round& round) {
    auto& panel = HiddenPanel(engine, canvas, "SuccessPanel", {0.08f, 0.2f}, {0.92f, 0.8f});
    auto& controller = panel.AddComponent<AdventureSuccessPanelController>();
    panel.AddComponent<engine::AudioSource>();
    controller.adventureGamePlayController = round;
    controller.scoreCounter = engine::MakeClip("score_counter", 1.5f);
    LocalizedLabel(engine, panel, "Title", "level_complete", {0.05f, 0.86f}, {0.95f, 0.97f}, 64);
    controller.textTimeRemaining = &Label(engine, panel, "TimeRemainingText", {0.05f, 0.76f}, {0.95f, 0.85f});
    controller.textXP = &Label(engine, panel, "XPText", {0.05f, 0.64f}, {0.95f, 0.75f}, 60);

    auto& starsRow = Child(engine, panel, "Stars", {0.1f, 0.45f}, {0.9f, 0.62f});
    auto& stars = starsRow.AddComponent<StarsController>();
    starsRow.AddComponent<engine::AudioSource>();
    stars.starCounter = engine::MakeClip("star_counter", 0.3f);
    // StarsController keeps six separate fields, so these tables of pointers let one loop fill
    // them; index i stands for star i + 1.
    engine::Ref<engine::GameObject>* active[] = {&stars.star1active, &stars.star2active, &stars.star3active};
    engine::Ref<engine::GameObject>* passive[] = {&stars.star1passive, &stars.star2passive,
                                                  &stars.star3passive};
    for (int i = 0; i < 3; ++i) {
        // Each star gets a third of the row less 0.03 on either side. For i = 1 that is about
        // 0.363 to 0.637, which leaves a gap of 0.06 between neighbours.
        const glm::vec2 lo{i / 3.0f + 0.03f, 0.0f}, hi{(i + 1) / 3.0f - 0.03f, 1.0f};
        const std::string n = std::to_string(i + 1);
        auto& on = Child(engine, starsRow, ("Star" + n + "Active").c_str(), lo, hi);
        on.AddComponent<engine::Image>().color = {1.0f, 0.8f, 0.1f, 1.0f};
        on.AddComponent<engine::WidgetLook>().icon = "star";
        // The lit and the empty star share one rectangle. The lit one starts hidden, so the row
        // first shows three empty stars.
        on.SetActive(false);
        auto& off = Child(engine, starsRow, ("Star" + n + "Passive").c_str(), lo, hi);
        off.AddComponent<engine::Image>().color = {0.3f, 0.3f, 0.3f, 1.0f};
        off.AddComponent<engine::WidgetLook>().icon = "star_empty";
        *active[i] = &on;
        *passive[i] = &off;
    }
    // The badge keeps its place between the stars and the first button but starts hidden;
    // StarsController receives the object, not the label, because it is switched as a whole.
    auto& badge =
        LocalizedLabel(engine, panel, "NewLevelBadge", "new_level_unlocked", {0.1f, 0.36f}, {0.9f, 0.44f});
    badge.color = {1.0f, 0.8f, 0.1f, 1.0f};
    badge.gameObject().SetActive(false);
    stars.newLevelUnlocked = &badge.gameObject();

    engine::Ref<AdventureSuccessPanelController> self(&controller);
    // A margin below the last button, as above the first.
    ClickableAfterADelay(
        ActionButton(engine, panel, "NextButton", "next_level", {0.1f, 0.25f}, {0.9f, 0.34f}, [self] {
            if (auto* c = self.get()) c->Proceed();
        }));
    // The three buttons are each 0.09 high with 0.015 between them: 0.25 to 0.34, 0.145 to 0.235
    // and 0.04 to 0.13. Moving one means shifting the others to keep the spacing.
    ClickableAfterADelay(
        ActionButton(engine, panel, "ReplayButton", "replay", {0.1f, 0.145f}, {0.9f, 0.235f}, [self] {
            if (auto* c = self.get()) c->Replay();
        }));
    ClickableAfterADelay(
        ActionButton(engine, panel, "MenuButton", "menu", {0.1f, 0.04f}, {0.9f, 0.13f}, [self] {
            if (auto* c = self.get()) c->ExitToMenu();
        }));
    return panel;
}

// Built like the success panel, but without stars or a way on to the next level: the player can
// only replay or leave. The hint's heading is localized here, while the hint itself is left to the
// controller.
engine::GameObject& BuildFailPanel(engine::Engine& engine, engine::GameObject& canvas, const Round& round) {
    auto& panel = HiddenPanel(engine, canvas, "FailPanel", {0.08f, 0.25f}, {0.92f, 0.75f});
    auto& controller = panel.AddComponent<AdventureFailPanelController>();
    panel.AddComponent<engine::AudioSource>();
    controller.adventureGamePlayController = round;
    controller.scoreCounter = engine::MakeClip("score_counter", 1.5f);
    controller.tryAgain = engine::MakeClip("try_again", 1.2f);
    LocalizedLabel(engine, panel, "Title", "time_is_up", {0.05f, 0.85f}, {0.95f, 0.97f}, 64);
    controller.textXP = &Label(engine, panel, "XPText", {0.05f, 0.7f}, {0.95f, 0.83f}, 60);
    LocalizedLabel(engine, panel, "HintTitle", "hint_title", {0.05f, 0.6f}, {0.95f, 0.68f});
    // The hint's box ends at 0.6, exactly where its heading begins, so a taller box would run into
    // the heading.
    controller.textHint = &Label(engine, panel, "HintText", {0.05f, 0.34f}, {0.95f, 0.6f}, 36);

    engine::Ref<AdventureFailPanelController> self(&controller);
    ClickableAfterADelay(
        ActionButton(engine, panel, "ReplayButton", "replay", {0.1f, 0.18f}, {0.9f, 0.31f}, [self] {
            if (auto* c = self.get()) c->Replay();
        }));
    ClickableAfterADelay(
        ActionButton(engine, panel, "MenuButton", "menu", {0.1f, 0.04f}, {0.9f, 0.17f}, [self] {
            if (auto* c = self.get()) c->Exit();
        }));
    return panel;
}

// Offers extra time with a countdown label that the controller fills. Unlike the buttons of the
// success and fail panels, Yes and No are not wrapped in ClickableAfterADelay.
engine::GameObject& BuildVideoPanel(engine::Engine& engine, engine::GameObject& canvas, const Round& round) {
    auto& panel = HiddenPanel(engine, canvas, "VideoPanel", {0.1f, 0.32f}, {0.9f, 0.68f});
    auto& controller = panel.AddComponent<WatchVideoController>();
    controller.adventureGamePlayController = round;
    DialogTitle(engine, panel, "extra_time_title");
    LocalizedLabel(engine, panel, "Question", "extra_time_question", {0.05f, 0.56f}, {0.95f, 0.83f});
    controller.countDownText = &Label(engine, panel, "CountDownText", {0.35f, 0.33f}, {0.65f, 0.55f}, 80);

    engine::Ref<WatchVideoController> self(&controller);
    ActionButton(engine, panel, "YesButton", "yes", {0.08f, 0.06f}, {0.46f, 0.28f}, [self] {
        if (auto* c = self.get()) c->Yes();
    });
    ActionButton(engine, panel, "NoButton", "no", {0.54f, 0.06f}, {0.92f, 0.28f}, [self] {
        if (auto* c = self.get()) c->No();
    });
    return panel;
}

} // namespace

void AddPlayAdventurePanels(engine::Engine& engine) {
    engine.Build([&] {
        auto& canvas = PlaySceneCanvas(engine);
        // Made directly instead of through HiddenPanel and given no Image, so the play panel
        // itself draws no box over the camera picture.
        auto& panel = engine.CreateObject(ADVENTURE_GAME_PLAY_PANEL, &canvas);
        panel.AddComponent<engine::RectBox>();
        panel.AddComponent<engine::AudioSource>();
        auto& round = panel.AddComponent<AdventureGamePlayController>();
        // The outcome panels and the button actions all share this Ref, so they reach the same
        // round.
        const Round ref(&round);
        round.adventureGamePlayPanel = &panel;
        round.bonus = BonusTemplate();
        round.timerDing = engine::MakeClip("timer_ding", 1.0f);
        round.timerTick10Sec = engine::MakeClip("timer_tick_10sec", 10.0f);

        auto& score = Label(engine, panel, "ScoreText", {0.04f, 0.91f}, {0.64f, 0.97f});
        score.gameObject().AddComponent<engine::Animator>();
        round.scoreText = &score;
        // The bar has the same left and right edges as the score text and lies 0.005 below it; the
        // time text and its bar repeat this in the right-hand column.
        round.scoreSliderFillArea =
            &Bar(engine, panel, "ScoreBar", {0.04f, 0.895f}, {0.64f, 0.905f}, {0.95f, 0.55f, 0.15f, 1.0f});
        auto& time = Label(engine, panel, "TimeText", {0.74f, 0.91f}, {0.96f, 0.97f}, 56);
        time.gameObject().AddComponent<engine::Animator>();
        round.timeText = &time;
        round.timeSliderFillArea =
            &Bar(engine, panel, "TimeBar", {0.74f, 0.895f}, {0.96f, 0.905f}, {0.3f, 0.8f, 0.4f, 1.0f});

        ActionButton(engine, panel, "ReloadButton", "reset_ar", {0.74f, 0.02f}, {0.97f, 0.07f}, [ref] {
            if (auto* r = ref.get()) r->ReloadScene();
        });
        PauseButton(engine, panel);

        // These panels are children of the canvas, not of the play panel, so switching the play
        // panel off does not take them with it. Each must be hidden on its own.
        round.successPanel = &BuildSuccessPanel(engine, canvas, ref);
        round.failPanel = &BuildFailPanel(engine, canvas, ref);
        round.videoPanel = &BuildVideoPanel(engine, canvas, ref);
        // Closing the intro reports to the round through this action.
        round.introPanel =
            &InfoPanel(engine, canvas, "AdventureIntroPanel", "adventure", "adventure_intro", [ref] {
                if (auto* r = ref.get()) r->CloseIntroPanel();
            });
        // The wind panel gets an empty action, so closing it tells the round nothing.
        round.windInfoPanel =
            &InfoPanel(engine, canvas, "AdventureWindInfoPanel", "wind_title", "wind_info", {});
        BelowTheCountdown(*round.windInfoPanel);
        // Switched off only after all its parts and links are in place; the intro controller holds
        // it by name and shows it when the round is to be played.
        panel.SetActive(false);
    });
}

} // namespace game
