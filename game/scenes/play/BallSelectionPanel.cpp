/*
 * Builds the full-screen panel on which the player picks a ball: a carousel of the ball templates,
 * the chosen ball's name, five bars for its characteristics and the select button. The carousel's
 * ScrollSnapReporter links the list to the panel's controller, which holds the labels, bars and
 * buttons built here. The arrows move the list rather than calling the controller. The thrower
 * must be built before this part and the intro controller after it, because each side is found by
 * type.
 */
#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/shot/Player.h"
#include "game/ui/BallSelectionPanelController.h"
#include "game/ui/ScrollSnapReporter.h"

#include <string>

namespace game {
namespace {

using namespace panels;

/// A labelled bar that shows one characteristic, 0..1; the player does not move it.
engine::Slider& FeatureBar(engine::Engine& engine, engine::GameObject& panel, const char* name,
                           const char* labelKey, float row) {
    // Rows go downwards in steps of 0.055, with labels 0.04 high. Row 0 has its top at 0.46 and
    // row 4 at 0.46 - 0.22 = 0.24, so the last label ends at 0.20, above the select button's top
    // at 0.16.
    const float top = 0.46f - row * 0.055f;
    LocalizedLabel(engine, panel, (std::string(name) + "Label").c_str(), labelKey, {0.08f, top - 0.04f},
                   {0.42f, top}, 36);
    // The bar is 0.02 high and centred on top - 0.02, the middle of its label, so the two line up
    // in each row.
    auto& object = Child(engine, panel, name, {0.45f, top - 0.03f}, {0.92f, top - 0.01f});
    auto& slider = object.AddComponent<engine::Slider>();
    slider.interactable = false;
    return slider;
}

} // namespace

void AddPlayBallSelection(engine::Engine& engine) {
    engine.Build([&] {
        auto& panel = Child(engine, PlaySceneCanvas(engine), BALL_SELECTION_PANEL, {0, 0}, {1, 1});
        auto& backdrop = panel.AddComponent<engine::Image>();
        auto& controller = panel.AddComponent<BallSelectionPanelController>();
        // The order of this vector sets the order of the carousel: item i shows template i.
        controller.basketBalls = AllBallTemplates();
        // Found by type, so the thrower has to be in the scene by now.
        controller.player = engine.FindObjectOfType<Player>(true);
        controller.panelBackgroundImage = &backdrop;
        const engine::Ref<BallSelectionPanelController> ref(&controller);

        // Below the band of the instruction strips, which show over this panel in multiplayer.
        LocalizedLabel(engine, panel, "Title", "choose_ball", {0.05f, 0.8f}, {0.95f, 0.87f}, 56);
        // The carousel: one item per ball; dragging it (or the arrows) centres another ball.
        auto& listObject = Child(engine, panel, "BallList", {0.15f, 0.585f}, {0.85f, 0.785f});
        auto& list = listObject.AddComponent<engine::SnapList>();
        // Must equal the number of item children made below; both come from the same vector, so a
        // new template needs no change here.
        list.itemCount = int(controller.basketBalls.size());
        auto& reporter = listObject.AddComponent<ScrollSnapReporter>();
        reporter.list = &list;
        reporter.receiver = &controller;
        // The list's items are its children, one per ball, in list order. Each rests in the middle slot;
        // the list lays them side by side from there by its scroll position.
        for (size_t i = 0; i < controller.basketBalls.size(); ++i) {
            // The slot is 0.55 of the list's width, centred at 0.5. As the list takes 0.7 of the
            // screen's width, an item is about 0.385 of the screen wide, which leaves room for the
            // neighbours to show at the sides.
            auto& item = Label(engine, listObject, ("BallItem" + std::to_string(i)).c_str(), {0.225f, 0.0f},
                               {0.775f, 1.0f}, 40);
            // The template's name serves twice, as the item's text and, after "ball:", as the key
            // of the model to draw, so renaming a ball changes both.
            item.text = controller.basketBalls[i].name;
            item.gameObject().AddComponent<engine::WidgetLook>().model =
                "ball:" + controller.basketBalls[i].name;
        }
        const engine::Ref<engine::SnapList> listRef(&list);
        // The step is taken from the list's selection at the moment of the click, so the arrows
        // carry on from wherever dragging has left the carousel.
        controller.previousBallButton = &ActionButton(engine, panel, "PreviousBallButton", "previous_ball",
                                                      {0.02f, 0.635f}, {0.13f, 0.735f}, [listRef] {
                                                          if (auto* l = listRef.get())
                                                              l->SnapTo(l->selected() - 1);
                                                      });
        controller.nextBallButton = &ActionButton(engine, panel, "NextBallButton", "next_ball",
                                                  {0.87f, 0.635f}, {0.98f, 0.735f}, [listRef] {
                                                      if (auto* l = listRef.get())
                                                          l->SnapTo(l->selected() + 1);
                                                  });

        controller.ballNameText = &Label(engine, panel, "BallNameText", {0.1f, 0.495f}, {0.9f, 0.575f}, 64);
        // The last argument is the row, counted from 0 at the top; a sixth bar in row 5 would have
        // its label from 0.145 to 0.185 and overlap the select button.
        controller.scoreFeatureSlider = &FeatureBar(engine, panel, "ScoreFeatureSlider", "feature_score", 0);
        controller.accuracyFeatureSlider =
            &FeatureBar(engine, panel, "AccuracyFeatureSlider", "feature_accuracy", 1);
        controller.stabilityFeatureSlider =
            &FeatureBar(engine, panel, "StabilityFeatureSlider", "feature_stability", 2);
        controller.bouncingFeatureSlider =
            &FeatureBar(engine, panel, "BouncingFeatureSlider", "feature_bouncing", 3);
        controller.comboFeatureSlider = &FeatureBar(engine, panel, "ComboFeatureSlider", "feature_combo", 4);
        // The button passes no ball along; SelectBall relies on what the controller itself knows
        // of the current choice.
        controller.selectButton =
            &ActionButton(engine, panel, "SelectButton", "select_ball", {0.2f, 0.08f}, {0.8f, 0.16f}, [ref] {
                if (auto* c = ref.get()) c->SelectBall();
            });
        panel.SetActive(false); // opened by the intro once the hoop stands
    });
}

} // namespace game
