#include "game/modes/FreeStyleGamePlayController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ar/ARSystemSelector.h"
#include "game/core/Hoop.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/modes/HighScoreAnimator.h"
#include "game/modes/RoundPoints.h"
#include "game/services/LeaderboardServiceHandler.h"
#include "game/shot/Player.h"

#include <string>

namespace game {

void FreeStyleGamePlayController::Awake() {
    if (!player) player = engine().FindObjectOfType<Player>(true);
}

void FreeStyleGamePlayController::Start() {
    if (PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::FREE_STYLE_INTRO_SHOWN) == 0) {
        PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::FREE_STYLE_INTRO_SHOWN, 1);
        if (auto* panel = introPanel.get()) panel->SetActive(true);
    }
    ShowScore();
    UpdateHighScore();
    auto* hoop = engine().FindObjectOfType<Hoop>();
    if (PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::WIND_INFO_SHOWN) == 0 && hoop &&
        hoop->windForce > 0) {
        PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::WIND_INFO_SHOWN, 1);
        if (auto* panel = windInfoPanel.get()) panel->SetActive(true);
    }
}

void FreeStyleGamePlayController::IncrementScore(float scoreMultiplier) {
    const float distance = player ? player->distanceFromRim : 0.0f;
    const int32_t gained = BasketPoints(distance, scoreMultiplier);
    score = AddPoints(score, gained);

    const int32_t xp = AddPoints(PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::XP), gained);
    PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::XP, xp);
    LeaderboardServiceHandler::SubmitXpPoints(engine(), xp);

    ShowScore();
    UpdateHighScore();
    PlayScoreAnimation("makescore");
}

void FreeStyleGamePlayController::UpdateHighScore() {
    const int32_t stored =
        engine::PlayerPrefs::HasKey(PlayerPrefsHandler::FREE_STYLE_HIGH_SCORE)
            ? PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::FREE_STYLE_HIGH_SCORE)
            : 0;
    if (auto* text = highScoreText.get()) text->text = std::to_string(stored);
    if (stored >= score) return;

    PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::FREE_STYLE_HIGH_SCORE, score);
    if (auto* text = highScoreText.get()) text->text = std::to_string(score);
    LeaderboardServiceHandler::SubmitHighScore(engine(), score);
    if (newHighScore) {
        if (auto* animator = highScoreAnimator.get()) animator->PlayHighScoreAnimation();
        newHighScore = false;
    }
}

void FreeStyleGamePlayController::ZeroScore() {
    if (score != 0) PlayScoreAnimation("zeroscore");
    score = 0;
    ShowScore();
}

void FreeStyleGamePlayController::ShowScore() {
    if (auto* text = scoreText.get()) text->text = std::to_string(score);
}

void FreeStyleGamePlayController::PlayScoreAnimation(const char* trigger) {
    if (auto* text = scoreText.get())
        if (auto* animator = text->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void FreeStyleGamePlayController::ReloadScene() {
    if (auto* selector = engine().FindObjectOfType<ARSystemSelector>(true))
        selector->ResetAR();
    else
        engine::Log::Warning("No AR system selector to reset the AR session");
}

} // namespace game
