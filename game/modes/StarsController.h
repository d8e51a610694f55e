#pragma once
// The stars of the success panel: lit one by one after the point count, then the new-level badge.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class StarsController : public engine::Component {
public:
    /// Shown when the star is earned.
    engine::Ref<engine::GameObject> star1active, star2active, star3active;
    /// Shown when it is not.
    engine::Ref<engine::GameObject> star1passive, star2passive, star3passive;
    engine::ClipRef starCounter;                      ///< optional
    engine::Ref<engine::GameObject> newLevelUnlocked; ///< optional badge
    float waittime = 0.25f;                           ///< seconds between two stars
    /// The source on the same object; taken when created unless the scene set one.
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    /// Shows every star unearned, then lights count stars waittime apart and, waittime + 0.25 s later,
    /// shows the badge when the success panel reports a new level. A count outside 0..3 lights nothing
    /// and shows no badge.
    void SetStars(int count);

private:
    engine::Task ShowStars(int count);
    void ShowStar(int index, bool earned);
};

} // namespace game
