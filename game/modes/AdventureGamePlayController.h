#pragma once
// One Adventure level on the placed hoop: the clock counting down from the level's time, the score
// towards its target, bonuses at fixed moments, the ten-second warning and the end of the round —
// success with stars, XP and the next level unlocked, or time-out with the extra-time video on offer.
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Widgets.h"
#include "game/shot/RoundScoring.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class Player;
class GamePlayBackgroundMusicController;
class FirstNetworkRewardedVideoHandler;

class AdventureGamePlayController : public RoundScoring {
public:
    static constexpr int32_t EXTRA_TIME = 15; ///< seconds the rewarded video buys
    /// The countdown panel's object name, by which the round finds it when the scene did not set it.
    static constexpr const char* COUNT_DOWN_TIMER_PANEL = "CountDownTimerPanel";
    /// Seconds the round waits for the video's result; the ad networks run no callback when a video
    /// cannot be shown, and the round then fails as on a cancel.
    static constexpr float VIDEO_RESULT_TIME_LIMIT = 60.0f;
    /// Toasts of the extra-time video that gave no extra time: closed before its end, or not shown.
    static constexpr const char* VIDEO_CLOSED_EARLY_KEY = "extra_time_video_closed";
    static constexpr const char* VIDEO_FAILED_KEY = "extra_time_video_failed";
    // How readily the extra-time video is offered; 0 until the remote settings are read.
    static inline float VIDEO_AD_SCORE_RATIO = 0.0f;
    static inline float SQ1_VIDEO_PROBABILITY = 0.0f;
    static inline float SQ2_VIDEO_PROBABILITY = 0.0f;
    static inline float SQ3_VIDEO_PROBABILITY = 0.0f;

    AdventureGamePlayController();
    ~AdventureGamePlayController() override;

    int32_t score = 0;
    engine::Ref<Player> player;
    engine::Ref<engine::Text> scoreText, timeText;
    /// Bar fills, scaled horizontally by score ÷ target and time left ÷ round length.
    engine::Ref<engine::GameObject> scoreSliderFillArea, timeSliderFillArea;
    engine::Ref<engine::GameObject> adventureGamePlayPanel, successPanel, failPanel, countDownTimerPanel,
        introPanel, windInfoPanel, videoPanel;
    /// What the bonus spawner creates.
    engine::Template bonus;
    engine::ClipRef timerDing, timerTick10Sec;
    /// The source on the same object for the ding and the ticking; taken when created unless set.
    engine::Ref<engine::AudioSource> audioSource;
    /// Found when the component is created.
    engine::Ref<GamePlayBackgroundMusicController> gamePlayBackgroundMusicController;

    // Copies of the current level.
    int32_t scoreNeeded = 0, totalTime = 0, STAR1TIME = 0, STAR2TIME = 0, STAR3TIME = 0;
    std::string levelName;

    float timeLeft = 0.0f; ///< seconds
    std::unique_ptr<FirstNetworkRewardedVideoHandler> rewardedVideoHandler;
    /// The extra time has been granted in this round.
    bool playingExtraTimeRightNow = false;
    /// Failed rounds since the last success.
    int32_t sqFail = 0;

    void Awake() override;
    /// Runs when the play panel is first shown.
    void Start() override;
    void Update() override;

    /// A basket: adds the integer part of the thrower's distance to the rim × scoreMultiplier.
    void IncrementScore(float scoreMultiplier) override;
    int32_t GetScore() const { return score; }
    /// timeLeft += extraTime seconds, then the clock is refreshed.
    void AddTime(float extraTime) override;
    void UpdateTimeGui();
    /// Starts the same level again (true) or the next level (false) on a new hoop at the same pose.
    void LoadHoop(bool thisHoop);
    void OpenFailPanel();
    /// The player accepted the extra-time offer.
    void WatchVideoForExtraTime();
    /// The video was watched: EXTRA_TIME seconds more, once per round.
    void GiveExtraSeconds();
    /// The video was closed early: the fail panel a second later.
    void CancelExtraTimeReward();
    /// The video was closed before its end: says so, then as CancelExtraTimeReward.
    void VideoClosedEarly();
    /// The ad network could not show the video: says so, and the fail panel at once.
    void VideoFailedToShow();
    /// Starts a fresh round of the current level.
    void ResetGame();
    /// Restarts the AR session.
    void ReloadScene();
    /// Whether a time-out offers the extra-time video.
    bool DecideRewardedVdeo();
    /// Stars for the whole seconds left: 3, 2, 1 or 0 by the level's star times.
    int32_t GetStarCount() const;
    /// The intro panel's close control: the first round starts.
    void CloseIntroPanel();

private:
    void CopyLevel();
    void StartRound();
    void UpdateScoreGui();
    void Success();
    void TimeOut();
    void EndVideoWait();
    /// Counts up with every video request, so a late answer to an abandoned one is ignored.
    uint64_t videoRequest_ = 0;
    bool waitingForVideo_ = false;
    engine::TaskId videoTimeLimit_ = 0;
    engine::TaskId delayedFail_ = 0;
};

} // namespace game
