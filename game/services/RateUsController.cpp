/*
 * Decides at component start whether enough play has been counted to ask for a rating, and carries
 * out the answers the panel passes back. Its state lives in two encrypted preferences, the seconds
 * counted and the settled flag, so it outlasts this component.
 */
#include "game/services/RateUsController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/services/LocalizedToast.h"
#include "game/services/StoreLinks.h"
#include "platform/device/Device.h"

#include <string>

namespace game {

void RateUsController::Start() {
    engine::Log::Info("secondsPlayedForRateUs: " + std::to_string(PlayerPrefsHandler::GetInt_Encyrpted(
                                                       PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US)));
    CheckRateUs();
}

void RateUsController::CheckRateUs() {
    if (PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::RATE_US_DONE) != 0) return;
    // With the limit at 2700, a stored count of 2690 returns here and 2700 goes on to the panel.
    if (PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US) <
        RATE_US_SECONDS)
        return;
    if (engine::GameObject* panel = likeTheApp.get()) panel->SetActive(true);
    // Restarting now, not on an answer, lets the panel's Later button close without storing
    // anything.
    Make_RateUs_Restart();
}

void RateUsController::Make_RateUs_Restart() {
    PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::SECONDS_PLAYED_FOR_RATE_US, 0);
}

void RateUsController::Make_RateUs_Done() {
    PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::RATE_US_DONE, 1);
}

void RateUsController::RateTheApp() {
    OpenLinkAndTell(engine(), StorePageUrl(), OPENING_STORE_PAGE_KEY, STORE_PAGE_NOT_OPENED_KEY);
}

void RateUsController::ContactUs_Email() {
    OpenLinkAndTell(engine(), SupportMailUrl(), OPENING_MAIL_KEY, MAIL_NOT_OPENED_KEY);
}

} // namespace game
