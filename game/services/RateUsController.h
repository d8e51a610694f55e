#pragma once
// The rating prompt: once 45 minutes of play have been counted, a start of this component shows the panel
// asking whether the player likes the game and starts the count again; the panel offers the store page
// and a contact e-mail. Once settled for good (Make_RateUs_Done) the count no longer grows, so the panel
// never shows again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/StoreConfiguration.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

class RateUsController : public engine::Component, public StoreConfiguration {
public:
    /// Seconds of counted play after which the panel shows (45 minutes).
    static constexpr int32_t RATE_US_SECONDS = 2700;

    /// The rating panel.
    engine::Ref<engine::GameObject> likeTheApp;

    void Start() override;
    /// Shows the panel and restarts the count when it is due and the prompt is not settled.
    void CheckRateUs();
    void Make_RateUs_Restart();
    void Make_RateUs_Done();
    /// Opens the game's store page.
    void RateTheApp();
    /// Opens a new e-mail to the support address.
    void ContactUs_Email();
};

} // namespace game
