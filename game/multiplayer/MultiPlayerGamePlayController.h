#pragma once
// The multiplayer round on every phone: the host runs the clock and sends the whole seconds left to
// everyone once a second; each phone scores its own player's baskets into its character's Score; the
// time-out (TimeLeft 0) ends the round on every phone with the winner step, the XP and the results.
//
// Every phone decides the winners from its own copy of the scores, and scores travel as replicated
// state, which converges but not in step with the host's clock events (under heavy loss it can still be
// seconds behind). So a phone stops counting its own baskets the moment the time-out reaches it and
// sends its final score as a reliable event (FinalScore); it decides once the final score of every
// player present at the time-out has arrived, or that player has left, and every phone decides on the
// same numbers.
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/MultiplayerScoreDisplay.h"
#include "game/shot/RoundScoring.h"

#include <cstdint>
#include <map>
#include <vector>

namespace game {

class Player;
class MultiPlayerGamePlayPanelScoreBoardController;

class MultiPlayerGamePlayController : public RoundScoring, public MultiplayerScoreDisplay {
public:
    /// The countdown panel's object name, by which the round finds it when the scene did not set it.
    static constexpr const char* COUNT_DOWN_TIMER_PANEL = "CountDownTimerPanel";
    /// Longest wait for the other players' final scores, seconds: longer than a link rides out a stall,
    /// so a phone silent for that long has left; it only ends a wait that nothing else would end.
    static constexpr float FINAL_SCORE_WAIT_TIME = 40.0f;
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
    /// The host's time-out reached this phone: its baskets no longer count, the player pauses, its final
    /// score goes to everyone, and once every player's final score is in the winner step and TimeIsOut
    /// run. A second time-out in the same round is ignored.
    void EndRound();
    /// A player's final score of this round arrived (this phone's own too); it stands for the player's
    /// score in the winner step whatever its replicated score still says.
    void NoteFinalScore(NetworkId player, int32_t finalScore);
    /// The time-out has come and the winners wait for final scores.
    bool awaitingFinalScores() const { return decisionPending_; }
    /// Ends the round on this phone: XP, the results panel, the whistle.
    void TimeIsOut();
    /// Between the time-out and the next round's start.
    bool isRoundOver() const { return roundOver_; }

private:
    bool IsHost() const;
    void ClockStep();
    void SendFinalScore();
    /// Decides when every player of the time-out has a final score or has left (or the wait is over).
    void DecideWhenScoresAreIn();
    void DecideRound();
    /// The players the round is decided over, with their final scores in place.
    std::vector<CharacterRecord> PlayersOfTheRound() const;
    /// Adds the round's score to the stored XP and submits the new total.
    void StoreRoundXp();

    /// The last whole second sent (host).
    int32_t lastSentTime_ = 0;
    bool roundOver_ = false;
    bool decisionPending_ = false;
    float waitedForScores_ = 0.0f;
    /// The players present when the time-out reached this phone, and the final scores heard this round.
    std::vector<CharacterRecord> roundPlayers_;
    std::map<NetworkId, int32_t> finalScores_;
};

} // namespace game
