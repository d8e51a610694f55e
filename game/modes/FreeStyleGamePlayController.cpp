/*
 * Keeps the score of an endless run together with the stored XP and best score. A basket raises
 * the score, gathers the new XP and any new best in one batch, and commits it; the leaderboards
 * and the celebration follow only when the commit succeeded. A miss clears the run but leaves the
 * stored values alone.
 */
#include "game/modes/FreeStyleGamePlayController.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EncryptedPrefBatch.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/modes/HighScoreAnimator.h"
#include "game/modes/RoundPoints.h"
#include "game/modes/SinglePlayerRound.h"
#include "game/services/LeaderboardServiceHandler.h"
#include "game/shot/Player.h"

#include <string>

namespace game {

void FreeStyleGamePlayController::Awake() {
    if (!player) player = engine().FindObjectOfType<Player>(true);
}

void FreeStyleGamePlayController::Start() {
    ShowPanelOnce(PlayerPrefsHandler::FREE_STYLE_INTRO_SHOWN, introPanel); // play goes on behind it
    ShowScore();
    EncryptedPrefBatch result;
    const bool newBest = UpdateHighScore(result);
    CelebrateHighScore(newBest && result.Commit());
    ShowWindInfoOnce(engine(), windInfoPanel);
}

void FreeStyleGamePlayController::IncrementScore(float scoreMultiplier) {
    // Without a thrower the distance counts as 0, so the basket earns nothing.
    const float distance = player ? player->distanceFromRim : 0.0f;
    const int32_t gained = BasketPoints(distance, scoreMultiplier);
    score = AddPoints(score, gained);

    // The XP and a new best of one basket are stored together, all or nothing.
    const int32_t xp = AddPoints(PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::XP), gained);
    EncryptedPrefBatch result;
    result.SetInt_Encyrpted(PlayerPrefsHandler::XP, xp);
    const bool newBest = UpdateHighScore(result);
    const bool saved = result.Commit();
    // What was not stored is not reported.
    if (saved) LeaderboardServiceHandler::SubmitXpPoints(engine(), xp);

    ShowScore();
    CelebrateHighScore(newBest && saved);
    PlayScoreAnimation("makescore");
}

// Only adds the new best to the batch, so the caller must commit it before reporting it. With 20
// stored, a run of 20 returns false and the text keeps the stored 20, while a run of 21 is shown
// and queued. A missing key counts as 0, so a run still at 0 is no new best.
bool FreeStyleGamePlayController::UpdateHighScore(EncryptedPrefBatch& result) {
    const int32_t stored =
        engine::PlayerPrefs::HasKey(PlayerPrefsHandler::FREE_STYLE_HIGH_SCORE)
            ? PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::FREE_STYLE_HIGH_SCORE)
            : 0;
    if (auto* text = highScoreText.get()) text->text = std::to_string(stored);
    if (stored >= score) return false;
    result.SetInt_Encyrpted(PlayerPrefsHandler::FREE_STYLE_HIGH_SCORE, score);
    if (auto* text = highScoreText.get()) text->text = std::to_string(score);
    return true;
}

void FreeStyleGamePlayController::CelebrateHighScore(bool storedNewBest) {
    if (!storedNewBest) return;
    LeaderboardServiceHandler::SubmitHighScore(engine(), score);
    // Each stored best is submitted, but the animation plays once: later baskets of the same run
    // keep beating the best and would restart it.
    if (newHighScore) {
        if (auto* animator = highScoreAnimator.get()) animator->PlayHighScoreAnimation();
        newHighScore = false;
    }
}

void FreeStyleGamePlayController::ZeroScore() {
    // A miss at 0 wipes nothing, so it plays no animation.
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
    ResetARSession(engine());
}

} // namespace game
