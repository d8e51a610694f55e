#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/SelfTemplate.h"
#include "game/services/TextLocalizer.h"
#include "game/shot/Player.h"

namespace game {

namespace {

engine::GameObject& AddTooCloseToHoopPanel(engine::Engine& engine, engine::GameObject& canvas) {
    auto& panel = engine.CreateObject("TooCloseToHoopPanel", &canvas);
    auto& box = panel.AddComponent<engine::RectBox>();
    box.anchorMin = {0.1f, 0.62f};
    box.anchorMax = {0.9f, 0.72f};
    auto& backdrop = panel.AddComponent<engine::Image>();
    backdrop.color = {0.6f, 0.05f, 0.05f, 0.75f};
    backdrop.raycastTarget = false;

    auto& label = engine.CreateObject("TooCloseToHoopText", &panel);
    label.AddComponent<engine::Text>().fontSize = 44;
    label.AddComponent<TextLocalizer>().key = "too_close_to_hoop";
    panel.SetActive(false); // shown by the thrower while the player stands too close
    return panel;
}

} // namespace

void AddPlayThrower(engine::Engine& engine) {
    auto& player = engine.CreateObject("Player").AddComponent<Player>();
    // The ball selection replaces it before play; a thrower reached without one still has a ball.
    player.ballPrefab = BallTemplate(BallType::Classic);
    player.selfPrefab = SelfTemplate();
    player.tooCloseToHoopPanel = &AddTooCloseToHoopPanel(engine, PlaySceneCanvas(engine));
}

} // namespace game
