#include "game/services/PlayTimeHandler.h"

#include "engine/core/Engine.h"
#include "game/core/EncryptedPrefBatch.h"
#include "game/core/PlayerPrefsHandler.h"

#include <algorithm>
#include <cstdint>

namespace game {
namespace {

// A damaged or hostile stored count near the top of the range stops there instead of wrapping around.
int32_t PlusStep(int32_t seconds) {
    return int32_t(std::min<int64_t>(int64_t(seconds) + PlayTimeHandler::STEP_SECONDS, INT32_MAX));
}

} // namespace

void PlayTimeHandler::Awake() {
    for (PlayTimeHandler* other : engine().FindObjectsOfType<PlayTimeHandler>(true))
        if (other != this) {
            engine().Destroy(&gameObject());
            return;
        }
    engine().DontDestroyOnLoad(gameObject());
}

void PlayTimeHandler::Start() {
    StartTask(AddSeconds());
}

engine::Task PlayTimeHandler::AddSeconds() {
    for (;;) {
        co_await engine::WaitSeconds{double(STEP_SECONDS)};
        int32_t forRateUs =
            PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US);
        int32_t forStats = PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_STATS);
        // Both counters of one step are stored together.
        EncryptedPrefBatch step;
        if (PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::RATE_US_DONE) == 0)
            step.SetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US, PlusStep(forRateUs));
        step.SetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_STATS, PlusStep(forStats));
        step.Commit();
    }
}

} // namespace game
