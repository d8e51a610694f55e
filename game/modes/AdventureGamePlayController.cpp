/*
 * Runs a single player round against the clock. Update counts timeLeft down while baskets raise
 * score, and the round ends in Success when score reaches scoreNeeded or in TimeOut when the clock
 * falls below zero. A time-out leads to the fail panel or to the offer of a rewarded video, whose
 * answer either restarts the clock or ends in the fail panel. LoadHoop swaps the hoop model and
 * begins the next round. The limits come from GameStateTracker::levelData through CopyLevel, which
 * has to run before ResetGame.
 */
#include "game/modes/AdventureGamePlayController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/EncryptedPrefBatch.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LevelLoader.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/hoop/Hoop.h"
#include "game/modes/AdventureFailPanelController.h"
#include "game/modes/AdventureSuccessPanelController.h"
#include "game/modes/LevelDeterminer.h"
#include "game/modes/RoundPoints.h"
#include "game/modes/SinglePlayerRound.h"
#include "game/services/AdShowManager.h"
#include "game/services/AnalyticsEventSender.h"
#include "game/services/CustomEvents.h"
#include "game/services/FirstNetworkAdUnitIds.h"
#include "game/services/FirstNetworkRewardedVideoHandler.h"
#include "game/services/LeaderboardServiceHandler.h"
#include "game/services/LocalizedToast.h"
#include "game/services/TextLocalizer.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/BonusSpawner.h"
#include "game/shot/Player.h"
#include "game/ui/FadeinOutController.h"
#include "game/ui/GamePlayBackgroundMusicController.h"
#include "game/ui/PanelShow.h"

#include <algorithm>
#include <string>

namespace game {

// The video handler is a complete type here, which a unique_ptr needs in order to delete it.
AdventureGamePlayController::AdventureGamePlayController() = default;
AdventureGamePlayController::~AdventureGamePlayController() = default;

void AdventureGamePlayController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // Objects of the scene's other areas, found by kind and name when the scene did not set them.
    if (!player) player = engine().FindObjectOfType<Player>(true);
    if (!countDownTimerPanel) countDownTimerPanel = engine().Find(COUNT_DOWN_TIMER_PANEL, true);
    // Done before Start, because ResetGame sets the clock from totalTime and shows scoreNeeded.
    CopyLevel();
    rewardedVideoHandler = std::make_unique<FirstNetworkRewardedVideoHandler>(
        engine(), std::string(FirstNetworkAdUnitIds::REWARDEDVIDEO_CHALLENGE_ANDROID),
        std::string(FirstNetworkAdUnitIds::REWARDEDVIDEO_CHALLENGE_IOS));
    if (!gamePlayBackgroundMusicController)
        gamePlayBackgroundMusicController =
            engine().FindObjectOfType<GamePlayBackgroundMusicController>(true);
}

// Takes the limits and star times of the chosen level into this round. Without any level the
// fields keep the values they had.
void AdventureGamePlayController::CopyLevel() {
    if (!GameStateTracker::levelData) {
        // Started without a level choice (straight into the play scene): the first level is always open.
        if (auto* table = engine().FindObjectOfType<LevelDeterminer>(true)) {
            engine::Log::Warning("No level chosen for the Adventure round; playing LEVEL_CLASSIC");
            table->LoadLevel_Classic();
        }
    }
    // Read after the fallback above, so that a level chosen there is seen as well.
    const auto level = GameStateTracker::levelData;
    if (!level) {
        engine::Log::Error("No level for the Adventure round and no level table to choose one");
        return;
    }
    scoreNeeded = level->scoreNeeded;
    totalTime = level->totalTime;
    STAR1TIME = level->starTime1;
    STAR2TIME = level->starTime2;
    STAR3TIME = level->starTime3;
    levelName = level->levelName;
}

// When the intro panel is shown, no round begins here; CloseIntroPanel starts it later. Otherwise
// the round starts at once and is reported as played.
void AdventureGamePlayController::Start() {
    if (ShowPanelOnce(PlayerPrefsHandler::ADVENTURE_INTRO_SHOWN, introPanel)) {
        // No throwing before the first round has started.
        if (auto* p = player.get()) p->isPaused = true;
        return;
    }
    StartRound();
    SendAnalyticsEvent(engine(), GameTypeCustomEvents::SINGLEPLAYER_PLAYED);
}

void AdventureGamePlayController::CloseIntroPanel() {
    Show(introPanel, false);
    // The round of the first start is not counted as played: its start showed the intro and nothing else.
    StartRound();
}

void AdventureGamePlayController::StartRound() {
    ShowWindInfoOnce(engine(), windInfoPanel);
    ResetGame();
    // Update leaves the clock alone while this is set, so the round stands ready without losing
    // time.
    if (auto* p = player.get()) p->isPaused = true;
}

// Puts score, clock, bonuses and pending timers back to the state of a fresh round. The level's
// limits must already be copied, and the player's pause flag is left as the caller has it.
void AdventureGamePlayController::ResetGame() {
    engine::Log::Info("Resetting game at AdventureController");
    Show(adventureGamePlayPanel, true);
    Show(countDownTimerPanel, true);

    score = 0;
    timeLeft = float(totalTime);
    UpdateScoreGui();
    UpdateTimeGui();

    for (BonusBehaviour* b : engine().FindObjectsOfType<BonusBehaviour>(true))
        engine().Destroy(&b->gameObject());
    // The last round's streak is not this one's.
    if (auto* p = player.get()) p->EndStreak();
    // Allows a video offer again; DecideRewardedVdeo refuses one while this is set.
    playingExtraTimeRightNow = false;
    // A video or a fail still pending from the last round must not reach this one.
    EndVideoWait();
    CancelInvoke(delayedFail_);

    if (auto* music = gamePlayBackgroundMusicController.get()) music->CheckGamePlayMusic();
}

void AdventureGamePlayController::Update() {
    auto* p = player.get();
    if (!p || !p->isPlayerSetupComplete || p->isPaused) return;
    // Each of these panels holds the clock still, even when the player is not paused.
    if (IsShown(countDownTimerPanel) || IsShown(introPanel) || IsShown(windInfoPanel)) return;
    // Below zero the round is already over. Without this check TimeOut would run again on each
    // following frame that gets this far.
    if (timeLeft < 0) return;

    const int before = int(timeLeft);
    timeLeft -= engine().time().deltaTime;
    const int seconds = int(timeLeft);
    // The display, the ticking and the bonuses move once per whole second, not per frame. Going
    // from 11.01 to 10.99 changes 11 to 10 and enters the block; going from 10.99 to 10.97 does
    // not.
    if (seconds != before) {
        UpdateTimeGui();
        auto* source = audioSource.get();
        // The ticking may start while 10 down to 4 whole seconds are left. A source that is
        // already playing is left alone, so the clip is not restarted each second.
        if (seconds <= 10 && seconds > 3 && source && !source->isPlaying() && timerTick10Sec) {
            if (auto* music = gamePlayBackgroundMusicController.get())
                music->TurnDownSmoothlyGamePlayMusic(10);
            source->clip = timerTick10Sec;
            source->loop = false;
            // Silent first, so that the fade-in raises the ticking from nothing while the music
            // goes down.
            source->SetVolume(0.0f);
            StartTask(FadeinOutController::FadeIn(audioSource, 10)); // starts the ticking
        }
        BonusSpawner::TryCreatingBonus(engine(), seconds, totalTime, bonus);
    }
    // Tested on the exact time, not on whole seconds: 0.4 and -0.01 both cut to 0, but only the
    // second ends the round.
    if (timeLeft < 0) {
        if (auto* source = audioSource.get(); source && timerDing) source->PlayOneShot(timerDing);
        TimeOut();
    }
}

// Adds the points of one basket, worked out from the throwing distance and the multiplier; without
// a player the distance counts as 0. Reaching the target exactly is enough, and Success then runs
// within this same call.
void AdventureGamePlayController::IncrementScore(float scoreMultiplier) {
    const float distance = player ? player->distanceFromRim : 0.0f;
    score = AddPoints(score, BasketPoints(distance, scoreMultiplier));
    UpdateScoreGui();
    if (score >= scoreNeeded) Success();
}

// Extra time also helps towards the stars, because GetStarCount reads the same clock. No upper
// limit is applied here, so timeLeft can rise above totalTime.
void AdventureGamePlayController::AddTime(float extraTime) {
    timeLeft += extraTime;
    UpdateTimeGui();
}

void AdventureGamePlayController::UpdateTimeGui() {
    const int seconds = int(timeLeft);
    if (auto* text = timeText.get()) {
        text->text = std::to_string(seconds);
        if (seconds <= 9)
            if (auto* animator = text->GetComponent<engine::Animator>()) animator->SetTrigger("changetime");
    }
    SetBarFill(timeSliderFillArea, totalTime > 0 ? timeLeft / float(totalTime) : 0.0f);
}

void AdventureGamePlayController::UpdateScoreGui() {
    if (auto* text = scoreText.get()) {
        text->text =
            LocalizedText(engine(), "score") + std::to_string(score) + " / " + std::to_string(scoreNeeded);
        if (auto* animator = text->GetComponent<engine::Animator>()) animator->SetTrigger("makescore");
    }
    SetBarFill(scoreSliderFillArea, scoreNeeded > 0 ? float(score) / float(scoreNeeded) : 0.0f);
}

// Rates the whole seconds left, testing the highest limit first, so the star times must not fall
// from STAR1TIME to STAR3TIME. With limits 10, 20 and 30, a remaining 20.9 s counts as 20 and
// gives 2 stars.
int32_t AdventureGamePlayController::GetStarCount() const {
    const int seconds = int(timeLeft);
    if (seconds >= STAR3TIME) return 3;
    if (seconds >= STAR2TIME) return 2;
    if (seconds >= STAR1TIME) return 1;
    return 0;
}

// Ends a won round: stops the clock, works out the reward, stores it, and only then reports and
// shows it.
void AdventureGamePlayController::Success() {
    engine::Log::Info("Level Finished!");
    if (auto* music = gamePlayBackgroundMusicController.get()) music->TurnDownSmoothlyGamePlayMusic(2);
    if (auto* p = player.get()) {
        p->isPaused = true;
        p->DeactivateTooCloseToHoopPanel();
    }

    const int32_t stars = GetStarCount();
    // Each star adds the score once more: 100 points with 2 stars give 300, and with none 100. The
    // product is formed in 64 bits and capped, since a large score times 4 could overflow 32.
    const int32_t gainedXp =
        AddPoints(0, int32_t(std::min<int64_t>(int64_t(score) * (1 + stars), INT32_MAX)));
    const int32_t xp = AddPoints(PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::XP), gainedXp);
    // Everything the result changes is stored in one batch: a game cut off at any moment keeps all of it
    // or none, never the XP without the unlock or the stars.
    EncryptedPrefBatch result;
    result.SetInt_Encyrpted(PlayerPrefsHandler::XP, xp);

    const std::string next = LevelLoader::GetNextLevelName(levelName);
    engine::Log::Info("Current Level Name: " + levelName);
    engine::Log::Info("Next Level Name: " + next);
    // The next level's name is itself the key of its unlock flag. Copying character by character
    // is right only for plain ASCII names.
    const std::u16string nextKey(next.begin(), next.end());
    // A next level that is already open is left out, so replaying a finished level does not count
    // as a new unlock.
    const bool unlocks = next != "NO_LEVEL" && PlayerPrefsHandler::GetInt_Encyrpted(nextKey) == 0;
    if (unlocks) result.SetInt_Encyrpted(nextKey, 1);

    const std::u16string_view starKey = PlayerPrefsHandler().GetStarCountKeyByLevelName(levelName);
    // The stored star count only rises: with 2 stored, a replay worth 1 star leaves it at 2.
    const bool moreStars =
        starKey != PlayerPrefsHandler::NO_LEVEL && stars > PlayerPrefsHandler::GetInt_Encyrpted(starKey);
    if (moreStars) result.SetInt_Encyrpted(starKey, stars);

    // What was not stored is neither reported nor shown as won.
    const bool saved = result.Commit();
    if (saved) LeaderboardServiceHandler::SubmitXpPoints(engine(), xp);
    const bool newLevel = saved && unlocks;
    // The hoop in the scene is still the finished level's, because LoadHoop has not replaced it
    // yet; its own completion event is the one sent.
    if (newLevel)
        if (auto* hoop = engine().FindObjectOfType<Hoop>())
            SendAnalyticsEvent(engine(), hoop->levelCompleteCustomEvent,
                               {{CustomEventParameters::SEQUENTIAL_FAILS, sqFail},
                                {CustomEventParameters::XP_EARNED, gainedXp},
                                {CustomEventParameters::STARS_EARNED, stars}});
    if (saved && moreStars) engine::Log::Info(std::to_string(stars) + "written to prefs for star count");

    Show(successPanel, true);
    if (auto* panel = successPanel ? successPanel->GetComponent<AdventureSuccessPanelController>() : nullptr)
        panel->SetPanelValues(int32_t(timeLeft), gainedXp, newLevel, stars);
    // Cleared only now, because the event above reports how many fails came before this success.
    sqFail = 0;
}

// Ends a round whose clock ran out. The plain score is added to the XP, without the star factor,
// and the total is submitted only when it could be stored.
void AdventureGamePlayController::TimeOut() {
    engine::Log::Info("Time is out!!!");
    if (auto* p = player.get()) {
        p->isPaused = true;
        p->DeactivateTooCloseToHoopPanel();
    }
    const int32_t xp = AddPoints(PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::XP), score);
    if (PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::XP, xp))
        LeaderboardServiceHandler::SubmitXpPoints(engine(), xp);

    // The decision comes first, so the video's readiness is asked only when an offer is wanted.
    if (DecideRewardedVdeo() && AdShowManager::CheckIfVideoLoaded(*rewardedVideoHandler)) {
        engine::Log::Info("Will show video. Opening video panel");
        Show(videoPanel, true);
    } else {
        engine::Log::Info("Will not show video. Opening Fail panel");
        OpenFailPanel();
    }
}

// Decides whether a lost round is offered a video. Extra time is not followed by another offer; a
// score close enough to the target always gets one, and other rounds get one by chance.
bool AdventureGamePlayController::DecideRewardedVdeo() {
    if (playingExtraTimeRightNow) return false;
    const float share = scoreNeeded > 0 ? float(score) / float(scoreNeeded) : 0.0f;
    if (VIDEO_AD_SCORE_RATIO <= share) {
        engine::Log::Info("CLOSE TO FINISH. WILL SHOW VIDEO FOR EXTRA TIME");
        return true;
    }
    const float r = engine().random().Range(0.0f, 1.0f);
    // sqFail does not yet include the present loss, because OpenFailPanel counts it later. The
    // first loss in a row therefore uses SQ1, the second SQ2 and further ones SQ3.
    const float threshold = sqFail == 0   ? SQ1_VIDEO_PROBABILITY
                            : sqFail == 1 ? SQ2_VIDEO_PROBABILITY
                                          : SQ3_VIDEO_PROBABILITY;
    return r <= threshold;
}

void AdventureGamePlayController::OpenFailPanel() {
    Show(failPanel, true);
    if (auto* panel = failPanel ? failPanel->GetComponent<AdventureFailPanelController>() : nullptr)
        panel->SetPanelValues(score);
    sqFail += 1;
}

// Asks for the video in two timed steps: it is shown after half a second, and a longer timer ends
// the wait if no answer comes.
void AdventureGamePlayController::WatchVideoForExtraTime() {
    if (auto* music = gamePlayBackgroundMusicController.get()) music->StopGamePlayMusic();
    AdShowManager().PreventPauseForRewardedVideolAds(*rewardedVideoHandler);

    // Each request gets its own number, so a timer or callback left from an earlier one finds a
    // mismatch and does nothing.
    const uint64_t request = ++videoRequest_;
    waitingForVideo_ = true;
    CancelInvoke(videoTimeLimit_);
    videoTimeLimit_ = Invoke(
        [this, request] {
            if (!waitingForVideo_ || request != videoRequest_) return;
            engine::Log::Warning("The rewarded video gave no result in " +
                                 std::to_string(int(VIDEO_RESULT_TIME_LIMIT)) + " s; no extra time");
            EndVideoWait();
            CancelExtraTimeReward();
        },
        0.5 + VIDEO_RESULT_TIME_LIMIT);

    Invoke(
        [this, request] {
            if (!waitingForVideo_ || request != videoRequest_) return;
            // Asked again, because readiness was last checked at the time-out and the player may
            // have taken a while to accept.
            if (!AdShowManager::CheckIfVideoLoaded(*rewardedVideoHandler)) {
                engine::Log::Warning("The rewarded video is no longer ready; no extra time");
                EndVideoWait();
                VideoFailedToShow();
                return;
            }
            // The network keeps the callbacks past this scene; they reach the round only while it lives
            // and still waits for this request.
            engine::Ref<AdventureGamePlayController> self(this);
            // Wraps a reply method in a callback that may arrive late or twice. Ending the wait
            // before the reply means the first answer wins: if a reward is followed by a close,
            // the close finds no wait and is dropped.
            auto answer = [self, request](void (AdventureGamePlayController::*reply)()) {
                return [self, request, reply] {
                    auto* round = self.get();
                    if (!round || !round->waitingForVideo_ || request != round->videoRequest_) return;
                    round->EndVideoWait();
                    (round->*reply)();
                };
            };
            AdShowManager().ShowRewardedVideoAd(*rewardedVideoHandler,
                                                answer(&AdventureGamePlayController::GiveExtraSeconds),
                                                answer(&AdventureGamePlayController::VideoClosedEarly),
                                                answer(&AdventureGamePlayController::VideoFailedToShow));
        },
        0.5);
}

// Closes the wait for a video, so later answers are ignored. ResetGame also calls this when no
// video was asked for.
void AdventureGamePlayController::EndVideoWait() {
    waitingForVideo_ = false;
    CancelInvoke(videoTimeLimit_);
    videoTimeLimit_ = 0;
}

// Continues the same round with its score kept. Setting the clock above zero lets Update count
// again, but only once the countdown panel shown here is gone.
void AdventureGamePlayController::GiveExtraSeconds() {
    Show(countDownTimerPanel, true);
    if (auto* p = player.get()) p->isPaused = false;
    playingExtraTimeRightNow = true;
    timeLeft = float(EXTRA_TIME);
    UpdateTimeGui();
    if (auto* music = gamePlayBackgroundMusicController.get()) music->CheckGamePlayMusic();
}

void AdventureGamePlayController::VideoClosedEarly() {
    ShowLocalizedToast(engine(), VIDEO_CLOSED_EARLY_KEY);
    CancelExtraTimeReward();
}

void AdventureGamePlayController::VideoFailedToShow() {
    // Nothing will come of this video: the round ends now rather than at the time limit.
    engine::Log::Warning("The rewarded video could not be shown; no extra time");
    ShowLocalizedToast(engine(), VIDEO_FAILED_KEY);
    if (auto* music = gamePlayBackgroundMusicController.get()) music->TurnDownSmoothlyGamePlayMusic(2);
    // A delayed fail still pending would open the panel a second time and count the loss twice in
    // sqFail.
    CancelInvoke(delayedFail_);
    OpenFailPanel();
}

// Ends the round without extra time. The fail panel follows after one second, and a repeated call
// restarts that delay instead of adding a second panel.
void AdventureGamePlayController::CancelExtraTimeReward() {
    if (auto* music = gamePlayBackgroundMusicController.get()) music->TurnDownSmoothlyGamePlayMusic(2);
    CancelInvoke(delayedFail_);
    delayedFail_ = Invoke([this] { OpenFailPanel(); }, 1.0);
}

// Replaces the hoop model and starts a round on it: the same level again when thisHoop is true,
// otherwise the one after levelName.
void AdventureGamePlayController::LoadHoop(bool thisHoop) {
    engine::Log::Info("Loading hoop.");
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    // The new model takes over the old one's place and rotation. Without an old hoop it stands at
    // the origin, unrotated.
    if (auto* old = engine().FindObjectOfType<Hoop>()) {
        engine::GameObject& model = old->gameObject();
        position = model.transform().position();
        rotation = model.transform().rotation();
        // At once, so the thrower and the bonuses never find the old hoop next to the new one.
        engine().DestroyNow(&model);
    }

    // levelName still holds the round just played; it changes only in CopyLevel below, so the
    // table searches from the right level.
    if (auto* table = engine().FindObjectOfType<LevelDeterminer>(true)) {
        if (thisHoop)
            table->LoadThisLevel(levelName);
        else
            table->LoadNextLevel(levelName);
    } else {
        engine::Log::Warning("No level table; the level " + levelName + " stays");
    }

    const auto level = GameStateTracker::levelData;
    if (level && level->hoop) {
        engine::GameObject& model = engine().Instantiate(level->hoop, position, rotation);
        auto* hoop = model.GetComponentInChildren<Hoop>(true);
        // Only a newly reached level plays the hoop's appearance; a replayed one stands there at
        // once.
        if (!thisHoop && hoop) hoop->startHoopWithAnimation();
        model.transform().localScale = glm::vec3(GameStateTracker::sceneSize);
        if (hoop) {
            // Done after the scaling, because the rim's joint and the flag's cloth start again
            // from the pose they have at this moment.
            hoop->RefreshRim();
            hoop->RefreshFlag();
        }
    } else {
        engine::Log::Error("The level " + (level ? level->levelName : levelName) + " has no hoop model");
    }

    // Has to come between the table's choice and ResetGame, or the new round would run with the
    // old level's time and target.
    CopyLevel();
    ShowWindInfoOnce(engine(), windInfoPanel);
    ResetGame();
}

void AdventureGamePlayController::ReloadScene() {
    ResetARSession(engine());
}

} // namespace game
