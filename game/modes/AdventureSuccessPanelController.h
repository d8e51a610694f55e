#pragma once
// The success panel: counts up the XP gained, then lights the stars and shows whether a new level was
// unlocked; its controls go on to the next level, replay the level or leave for the menu.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

#include <cstdint>

namespace game {

class AdventureGamePlayController;

class AdventureSuccessPanelController : public engine::Component {
public:
    engine::Ref<engine::Text> textTimeRemaining, textXP;
    engine::Ref<AdventureGamePlayController> adventureGamePlayController;
    engine::ClipRef scoreCounter;
    /// The source on the same object; taken when created unless the scene set one.
    engine::Ref<engine::AudioSource> audioSource;
    bool SuccesPanelNewLevel = false;
    int32_t SuccesPanelStarCount = 0;

    void Awake() override;
    /// Its buttons wait again the next time the panel is shown (a tap meant for a throw must not press one).
    void OnDisable() override;
    /// timeRemaining in whole seconds; starts the count-up, after which the stars light.
    void SetPanelValues(int32_t timeRemaining, int32_t xp, bool newLevel, int32_t starCount);
    void Proceed();
    void Replay();
    void ExitToMenu();

private:
    engine::Task CountThenShowStars(int32_t xp);
};

} // namespace game
