/*
 * Runs the star display as a single task that clears everything, lights the earned stars in turn
 * and finally decides on the badge.
 */
#include "game/modes/StarsController.h"

#include "game/modes/AdventureSuccessPanelController.h"

namespace game {

void StarsController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void StarsController::SetStars(int count) {
    // Ends a sequence still running, which would otherwise light its stars over the new one.
    StopAllTasks();
    StartTask(ShowStars(count));
}

void StarsController::ShowStar(int index, bool earned) {
    const engine::Ref<engine::GameObject> active[] = {star1active, star2active, star3active};
    const engine::Ref<engine::GameObject> passive[] = {star1passive, star2passive, star3passive};
    if (auto* o = active[index].get()) o->SetActive(earned);
    if (auto* o = passive[index].get()) o->SetActive(!earned);
}

// With count 2 and waittime 0.25 the stars light at 0.25 s and 0.5 s, and the badge follows at 1
// s.
engine::Task StarsController::ShowStars(int count) {
    for (int i = 0; i < 3; ++i)
        ShowStar(i, false);
    if (auto* badge = newLevelUnlocked.get()) badge->SetActive(false);
    // Tested after the reset, so a bad count still clears old stars; the upper limit also keeps
    // ShowStar's index within its arrays.
    if (count < 0 || count > 3) co_return;

    for (int k = 0; k < count; ++k) {
        co_await engine::WaitSeconds{waittime};
        if (starCounter)
            if (auto* source = audioSource.get()) source->PlayOneShot(starCounter);
        ShowStar(k, true);
    }
    co_await engine::WaitSeconds{waittime + 0.25};
    if (auto* badge = newLevelUnlocked.get()) {
        // Read only after the waits, so the panel may set it after calling SetStars.
        auto* panel = gameObject().GetComponentInParent<AdventureSuccessPanelController>();
        badge->SetActive(panel && panel->SuccesPanelNewLevel);
    }
}

} // namespace game
