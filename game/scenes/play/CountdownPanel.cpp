#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/modes/CountDownTimerText.h"
#include "game/modes/CountdownAnimation.h"
#include "game/modes/CountdownAnimatorBehaviour.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"

namespace game {

void AddPlayCountdown(engine::Engine& engine) {
    using namespace panels;
    engine.Build([&] {
        auto& panel = Child(engine, PlaySceneCanvas(engine),
                            CountdownAnimatorBehaviour::COUNT_DOWN_TIMER_PANEL, {0.2f, 0.42f}, {0.8f, 0.62f});
        // No box behind the numbers: they stand over the room, big.
        panel.AddComponent<engine::Image>().color = engine::Color::Clear();
        panel.AddComponent<engine::Animator>();
        // The final sound, after the three beeps of the number.
        panel.AddComponent<engine::AudioSource>().clip = engine::MakeClip("countdown_tip_off", 1.2f);
        panel.AddComponent<CountdownAnimation>();

        auto& number =
            Label(engine, panel, CountdownAnimatorBehaviour::COUNT_DOWN_TIMER, {0, 0}, {1, 1}, 340);
        number.color = {1.0f, 0.8f, 0.1f, 1.0f};
        number.gameObject().AddComponent<engine::AudioSource>().clip =
            engine::MakeClip("countdown_beep", 0.25f);
        number.gameObject().AddComponent<CountDownTimerText>();
        panel.SetActive(false); // shown by the round before each run of the clock
    });
}

} // namespace game
