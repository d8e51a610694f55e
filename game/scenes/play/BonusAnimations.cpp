/*
 * Creates the four bonus texts and hands their animators and sounds to one
 * BonusAnimationsController. A table pairs each text with the controller members it fills, and a
 * single loop builds them all.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/shot/BonusAnimationsController.h"

namespace game {

void AddPlayBonusAnimations(engine::Engine& engine) {
    engine.Build([&] {
        auto& canvas = PlaySceneCanvas(engine);
        auto& holder = panels::Child(engine, canvas, "BonusAnimations", {0.2f, 0.6f}, {0.8f, 0.7f});
        holder.AddComponent<engine::AudioSource>();
        auto& animations = holder.AddComponent<BonusAnimationsController>();
        // One text per kind, transparent until the front end draws its "play" trigger as a short pop.
        struct Kind {
            const char* name;
            const char* labelKey;
            // References into the controller, so the assignments in the loop land directly in its
            // members. The entries are used only inside this build step, while the component is in
            // scope.
            engine::Ref<engine::Animator>& animator;
            engine::ClipRef& audio;
            const char* clip;
        };
        // Each row must name the animator and the audio of the same bonus; a mixed row would play
        // one bonus's sound with another's text.
        const Kind kinds[] = {
            {"BonusScoreAnimation", "bonus_points_label", animations.bonusScoreAnimator,
             animations.bonusScoreAudio, "bonus_points"},
            {"BonusTimeAnimation", "bonus_time_label", animations.bonusTimeAnimator,
             animations.bonusTimeAudio, "bonus_time"},
            {"BonusComboAnimation", "bonus_combo_label", animations.bonusComboAnimator,
             animations.bonusComboAudio, "bonus_combo"},
            {"BonusSmokeAnimation", "bonus_smoke_label", animations.bonusSmokeAnimator,
             animations.bonusSmokeAudio, "bonus_smoke"},
        };
        for (const Kind& kind : kinds) {
            // Every text fills the whole holder, so the four lie on top of each other.
            auto& text = panels::LocalizedLabel(engine, holder, kind.name, kind.labelKey, {0, 0}, {1, 1}, 72);
            text.color = {1.0f, 0.85f, 0.2f, 0.0f};
            kind.animator = &text.gameObject().AddComponent<engine::Animator>();
            kind.audio = engine::MakeClip(kind.clip, 0.8f);
        }
    });
}

} // namespace game
