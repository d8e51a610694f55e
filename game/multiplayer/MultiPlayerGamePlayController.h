#pragma once
// The multiplayer round on every phone: the host runs the clock and sends the whole seconds left to
// everyone once a second; each phone scores its own player's baskets into its character's Score; the
// time-out (TimeLeft 0) ends the round on every phone with the winner step, the XP and the results.
//
// Every phone decides the winners from its own copy of the scores, and scores travel as replicated
// state, which converges but not in step with the host's clock events. So a phone stops counting its own
// baskets the moment the time-out reaches it and waits SCORE_SETTLE_TIME before it decides: by then the
// last scores of all players have reached it, and every phone decides on the same numbers.
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/MultiplayerScoreDisplay.h"
#include "game/shot/RoundScoring.h"

#include <cstdint>
#include <vector>

namespace game {

class Player;
class MultiPlayerGamePlayPanelScoreBoardController;

class MultiPlayerGamePlayController : public RoundScoring, public MultiplayerScoreDisplay {
public:
    /// The countdown panel's object name, by which the round finds it when the scene did not set it.
    static constexpr const char* COUNT_DOWN_TIMER_PANEL = "CountDownTimerPanel";
    /// Seconds from the time-out's arrival to the winner step: several resends of a lost state update
    /// on each of the two hops (owner to host, host to the others).
    static constexpr float SCORE_SETTLE_TIME = 1.5f;
    /// Seconds over which the music fades out and the ticking in, ten seconds before the end.
    static constexpr float TICK_FADE_TIME = 10.0f;

    int32_t score = 0;
    float timeLeft = 0.0f; ///< seconds; runs on the host only
    int32_t totalTime = 60;
    /// Rounds finished since the scene started.
    int32_t totalRounds = 0;
    bool isMusicStarted = false;
    engine::Ref<Player> player;
    engine::Ref<MultiPlayerGamePlayPanelScoreBoardController> multiPlayerGamePlayPanelScoreBoardController;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> timeSliderFillArea;
    engine::Ref<engine::GameObject> EndOfroundPanel, countDownTimerPanel;
    /// What the bonus spawner creates (host).
    engine::Template bonus;
    /// The round's music, and the effects source for the ticking and the whistle (taken from this
    /// object when unset).
    engine::Ref<engine::AudioSource> music, audioSource;
    engine::ClipRef timerTick10Sec, doubleWhistle;

    /// The winners this phone saw in each round it ended, in registry order.
    std::vector<std::vector<CharacterRecord>> winnersByRound;

    /// Provides the MultiplayerScoreDisplay service until it is destroyed.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    /// Starts a round on this phone.
    void ResetGame();
    /// A basket of this phone's player: adds the integer part of distanceFromRim × scoreMultiplier.
    void IncrementScore(float scoreMultiplier) override;
    /// Redraws the live scoreboard (every character's Score change asks for it).
    void UpdateScoreGui() override;
    /// Shows the whole seconds left and the bar at time ÷ totalTime.
    void UpdateTimeGui(int32_t time);
    /// The host's time-out reached this phone: its baskets no longer count, the player pauses, and
    /// SCORE_SETTLE_TIME later the winner step and TimeIsOut run. A second time-out in the same round
    /// is ignored.
    void EndRound();
    /// Ends the round on this phone: XP, the results panel, the whistle.
    void TimeIsOut();
    /// Between the time-out and the next round's start.
    bool isRoundOver() const { return roundOver_; }

private:
    bool IsHost() const;
    void ClockStep();
    void DecideRound();
    /// Adds the round's score to the stored XP and submits the new total.
    void StoreRoundXp();

    /// The last whole second sent (host).
    int32_t lastSentTime_ = 0;
    bool roundOver_ = false;
    engine::TaskId pendingDecision_ = 0;
};

} // namespace game
