#pragma once
// Free Style: shooting without a clock on the first Classic hoop. Every basket adds points and as many
// XP; a ball that lands without scoring wipes the run. The best run is stored and sent to the
// high-score board; the celebration plays for the first high score beaten after the scene loaded.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/shot/RoundScoring.h"

#include <cstdint>

namespace game {

class Player;
class HighScoreAnimator;
class EncryptedPrefBatch;

class FreeStyleGamePlayController : public RoundScoring {
public:
    int32_t score = 0;
    engine::Ref<Player> player;
    engine::Ref<engine::Text> scoreText, highScoreText;
    /// The celebration has not played yet in this scene.
    bool newHighScore = true;
    engine::Ref<engine::GameObject> introPanel, windInfoPanel;
    engine::Ref<HighScoreAnimator> highScoreAnimator;

    /// Finds the thrower when the scene did not set it.
    void Awake() override;
    /// Runs when the Free Style panel is first shown.
    void Start() override;

    /// A basket: the integer part of the thrower's distance to the rim × scoreMultiplier, as points and XP.
    void IncrementScore(float scoreMultiplier) override;
    /// A ball landed without scoring: the run starts again from 0; XP already gained stays.
    void ZeroScore();
    /// The run is wiped.
    void BallMissed() override { ZeroScore(); }
    int32_t GetScore() const { return score; }
    /// Restarts the AR session.
    void ReloadScene();

private:
    /// Shows the stored best; when the run beats it, shows the run and adds it to result. True then.
    bool UpdateHighScore(EncryptedPrefBatch& result);
    /// After a new best was stored: submits it and plays the celebration the first time in this scene.
    void CelebrateHighScore(bool storedNewBest);
    void ShowScore();
    void PlayScoreAnimation(const char* trigger);
};

} // namespace game
