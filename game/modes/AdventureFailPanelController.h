#pragma once
// The fail panel: a try-again sound, then the points of the round counted up, and a random playing hint;
// its controls replay the level or leave for the menu.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <cstdint>

namespace game {

class AdventureGamePlayController;

class AdventureFailPanelController : public engine::Component {
public:
    engine::Ref<engine::Text> textXP, textHint;
    engine::Ref<AdventureGamePlayController> adventureGamePlayController;
    /// The source on the same object; taken when created unless the scene set one.
    engine::Ref<engine::AudioSource> audioSource;
    engine::ClipRef scoreCounter, tryAgain;

    void Awake() override;
    /// Its buttons wait again the next time the panel is shown (a tap meant for a throw must not press one).
    void OnDisable() override;
    /// Starts the count-up of xp (after the try-again sound and 1 s) and shows a random hint.
    void SetPanelValues(int32_t xp);
    void Replay();
    void Exit();

private:
    engine::Task CountAfterTryAgain(int32_t xp);
};

} // namespace game
