#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/shot/ThrowSliderController.h"

namespace game {

void AddPlayThrowSlider(engine::Engine& engine) {
    auto& object = engine.CreateObject("ThrowSlider", &PlaySceneCanvas(engine));
    auto& box = object.AddComponent<engine::RectBox>();
    box.anchorMin = {0.86f, 0.2f};
    box.anchorMax = {0.95f, 0.6f};
    // The same span as a swipe: 0 is no throw, 1 a full-strength one.
    auto& slider = object.AddComponent<engine::Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;
    object.AddComponent<ThrowSliderController>().slider = &slider;
}

} // namespace game
