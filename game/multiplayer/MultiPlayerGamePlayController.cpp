/*
 * Carries a multiplayer round on one phone from reset to results. On the host, Update steps the
 * clock and each new whole second goes out as an event; baskets meanwhile raise the local score
 * and the character's own Score. EndRound freezes that score, sends it and notes who was present,
 * after which NoteFinalScore and Update keep asking DecideWhenScoresAreIn whether the winners can
 * be settled. decisionPending_ ties these steps together: EndRound sets it, and DecideRound or
 * OnDestroy clears it, so a round is settled once.
 */
#include "game/multiplayer/MultiPlayerGamePlayController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/modes/RoundPoints.h"
#include "game/multiplayer/DetermineWinner.h"
#include "game/multiplayer/MultiPlayerGamePlayPanelScoreBoardController.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/services/AnalyticsEventSender.h"
#include "game/services/CustomEvents.h"
#include "game/services/LeaderboardServiceHandler.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/BonusSpawner.h"
#include "game/shot/Player.h"
#include "game/shot/ShotNetworking.h"
#include "game/ui/FadeinOutController.h"
#include "game/ui/PanelShow.h"
#include "platform/net/NetworkLayer.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {
namespace {

/// This phone's own character state, when its record and entity are there.
std::optional<Character> MyCharacterState() {
    const CharacterRecord me = CharacterObjectRegistry::MyCharacter();
    return me ? Character::Of(me->entity()) : std::nullopt;
}

/// A whole second no clock step sends: a round of no length still sends its 0.
constexpr int32_t NOTHING_SENT = std::numeric_limits<int32_t>::min();

} // namespace

void MultiPlayerGamePlayController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!player) player = engine().FindObjectOfType<Player>(true);
    if (!countDownTimerPanel) countDownTimerPanel = engine().Find(COUNT_DOWN_TIMER_PANEL, true);
    if (!multiPlayerGamePlayPanelScoreBoardController)
        multiPlayerGamePlayPanelScoreBoardController =
            engine().FindObjectOfType<MultiPlayerGamePlayPanelScoreBoardController>(true);
    engine().ProvideService<MultiplayerScoreDisplay>(this);
}

void MultiPlayerGamePlayController::OnDestroy() {
    // The session can end (the host closes) before this phone decided a round it has ended: its
    // winners and its XP are settled at once rather than lost with the scene.
    if (decisionPending_) {
        // Settles the round without TimeIsOut, which would show a panel, start the whistle and
        // send analytics from an object that is going away.
        decisionPending_ = false;
        winnersByRound.push_back(DetermineWinner(PlayersOfTheRound()));
        StoreRoundXp();
    }
    // Withdraws the service only while it is still this object; a controller that registered
    // itself since then stays in place.
    if (engine().Service<MultiplayerScoreDisplay>() == this)
        engine().ProvideService<MultiplayerScoreDisplay>(nullptr);
}

bool MultiPlayerGamePlayController::IsHost() const {
    const auto* layer = engine().Service<platform::net::NetworkLayer>();
    return layer && layer->IsRunning() && layer->IsServer();
}

void MultiPlayerGamePlayController::Start() {
    ResetGame();
    if (auto* p = player.get()) p->isPaused = true;
    if (IsHost())
        SendAnalyticsEvent(engine(), GameTypeCustomEvents::MULTIPLAYER_PLAYED,
                           {{CustomEventParameters::TOTAL_PLAYERS,
                             int(CharacterObjectRegistry::AllPlayersDictionary().size())}});
}

void MultiPlayerGamePlayController::ResetGame() {
    // A round whose winners are still to be decided is decided before the next one starts.
    if (decisionPending_) DecideRound();
    // The pending decision above reads both containers and adds score to the XP, so clearing them
    // any earlier would settle the old round on nothing. That decision also shows the results
    // panel, which is hidden again below.
    roundPlayers_.clear();
    finalScores_.clear();
    engine::Log::Info("Resetting game at MultiPlayerGamePlayController");
    Show(EndOfroundPanel, false);
    score = 0;
    timeLeft = float(totalTime);
    // Starting from totalTime means the full value itself is not sent: with 60, a first frame of
    // 0.02 s leaves 59.98, and 59 is the first second to go out.
    lastSentTime_ = totalTime > 0 ? totalTime : NOTHING_SENT;
    roundOver_ = false;
    if (auto me = MyCharacterState()) me->Score(0);
    UpdateTimeGui(totalTime);

    if (IsHost())
        if (ShotNetworking* networking = RunningShotNetworking(engine()))
            for (BonusBehaviour* b : engine().FindObjectsOfType<BonusBehaviour>())
                networking->SendDestroyBonusEvent(b->gameObject());
    Show(countDownTimerPanel, true);
}

void MultiPlayerGamePlayController::Update() {
    if (decisionPending_) {
        // Adding up the time here is what lets the wait run out, and the check in each frame is
        // what notices a player who left, since neither brings a final score with it.
        waitedForScores_ += engine().time().deltaTime;
        DecideWhenScoresAreIn();
    }
    const Player* p = player.get();
    const bool playing = p && p->isPlayerSetupComplete && !p->isPaused && !IsShown(countDownTimerPanel);
    if (playing && IsHost()) ClockStep();
    if (!isMusicStarted && playing)
        if (auto* m = music.get(); m && !m->isPlaying()) {
            m->SetVolume(1.0f);
            m->Play();
            isMusicStarted = true;
        }
}

void MultiPlayerGamePlayController::ClockStep() {
    if (timeLeft < 0) return;
    timeLeft -= engine().time().deltaTime;
    // The cast drops the fraction, so 0 goes out once less than a second is left: 1.01 to 0.99
    // changes n from 1 to 0. Frames within the same second, such as 4.99 to 4.97, stop at the next
    // line.
    const int32_t n = int32_t(timeLeft);
    if (n == lastSentTime_) return;
    lastSentTime_ = n;

    auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (layer)
        if (auto event = MultiPlayerGamePlay::Create(*layer)) {
            event.TimeLeft(n);
            event.Send();
        }
    BonusSpawner::TryCreatingBonus(engine(), n, totalTime, bonus);
    auto* effects = audioSource.get();
    // A window rather than a test for 10 lets the ticking start some seconds later if the source
    // is still busy; once it plays, isPlaying keeps the following seconds from starting it again.
    if (n >= 4 && n <= 10 && effects && !effects->isPlaying()) {
        StartTask(FadeinOutController::FadeOut(music, TICK_FADE_TIME));
        effects->clip = timerTick10Sec;
        effects->loop = false;
        effects->SetVolume(0.0f);
        StartTask(FadeinOutController::FadeIn(audioSource, TICK_FADE_TIME)); // starts the ticking
    }
}

void MultiPlayerGamePlayController::IncrementScore(float scoreMultiplier) {
    if (roundOver_) {
        engine::Log::Info("A basket after the time-out; not counted");
        return;
    }
    const float distance = player ? player->distanceFromRim : 0.0f;
    score = AddPoints(score, BasketPoints(distance, scoreMultiplier));
    if (auto me = MyCharacterState()) me->Score(score);
}

void MultiPlayerGamePlayController::UpdateScoreGui() {
    if (auto* board = multiPlayerGamePlayPanelScoreBoardController.get()) board->UpdateScoreBoard();
}

void MultiPlayerGamePlayController::UpdateTimeGui(int32_t time) {
    if (auto* text = timeText.get()) text->text = std::to_string(time);
    // A round of no length shows an empty bar rather than dividing by zero.
    const float share = totalTime > 0 ? float(time) / float(totalTime) : 0.0f;
    SetBarFill(timeSliderFillArea, share);
}

void MultiPlayerGamePlayController::EndRound() {
    if (roundOver_) return;
    // Set before the score is sent, so a basket landing afterwards cannot make score differ from
    // the number the others receive.
    roundOver_ = true;
    if (auto* p = player.get()) p->isPaused = true;
    // The order matters: without a session SendFinalScore calls NoteFinalScore directly, and with
    // decisionPending_ already set that would decide over a still empty roundPlayers_. As it
    // stands the score is merely stored, and the last line here makes the first check.
    SendFinalScore();
    roundPlayers_ = CharacterObjectRegistry::AllPlayersDictionary().Records();
    decisionPending_ = true;
    waitedForScores_ = 0.0f;
    DecideWhenScoresAreIn();
}

void MultiPlayerGamePlayController::SendFinalScore() {
    const CharacterRecord me = CharacterObjectRegistry::MyCharacter();
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (!me) return;
    if (layer && layer->IsRunning())
        if (auto event = FinalScore::Create(*layer)) {
            event.clientid(me->netid);
            event.Score(score);
            event.Send(); // reaches this phone too, in order with everyone's
            return;
        }
    NoteFinalScore(me->netid, score); // no session to send through: only this phone's own is awaited
}

void MultiPlayerGamePlayController::NoteFinalScore(NetworkId id, int32_t finalScore) {
    // Kept from whenever it comes: on the host a joining phone's can arrive before the host's own
    // time-out event has come back to it. The next round's start clears them.
    finalScores_[id] = finalScore;
    if (decisionPending_) DecideWhenScoresAreIn();
}

std::vector<CharacterRecord> MultiPlayerGamePlayController::PlayersOfTheRound() const {
    // A player's final score is its score of the round; one who left without sending it is out.
    std::vector<CharacterRecord> players;
    const PlayerDictionary& present = CharacterObjectRegistry::AllPlayersDictionary();
    for (const CharacterRecord& r : roundPlayers_)
        if (auto final = finalScores_.find(r->netid); final != finalScores_.end()) {
            // Written through the handle, const method or not, so whoever shares the record sees
            // the final score too. A player who sent 30 and then left counts with 30; one still
            // present but silent keeps the last replicated score.
            r->score = final->second;
            players.push_back(r);
        } else if (present.Find(r->netid)) {
            players.push_back(r);
        }
    return players;
}

void MultiPlayerGamePlayController::DecideWhenScoresAreIn() {
    const PlayerDictionary& present = CharacterObjectRegistry::AllPlayersDictionary();
    std::string missing;
    for (const CharacterRecord& r : roundPlayers_)
        if (!finalScores_.contains(r->netid) && present.Find(r->netid))
            missing += (missing.empty() ? "" : ", ") + r->userName;
    // A name in missing holds the decision back until waitedForScores_ reaches 40 s; right after
    // the time-out it is 0.
    if (!missing.empty() && waitedForScores_ < FINAL_SCORE_WAIT_TIME) return;
    if (!missing.empty())
        engine::Log::Warning("No final score from " + missing + " after " +
                             std::to_string(int(FINAL_SCORE_WAIT_TIME)) +
                             " s; the round is decided on their last scores heard");
    DecideRound();
}

void MultiPlayerGamePlayController::DecideRound() {
    // Cleared first so that nothing called from here can settle the round again. The winners are
    // stored before TimeIsOut because the results panel reads the newest entry when it is shown.
    decisionPending_ = false;
    winnersByRound.push_back(DetermineWinner(PlayersOfTheRound()));
    TimeIsOut();
}

void MultiPlayerGamePlayController::StoreRoundXp() {
    const int32_t xp = AddPoints(PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::XP), score);
    // The new total is submitted only when it was stored, so the leaderboard does not run ahead of
    // this phone's own record: 1200 stored and a score of 45 submit 1245.
    if (PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::XP, xp))
        LeaderboardServiceHandler::SubmitXpPoints(engine(), xp);
}

void MultiPlayerGamePlayController::TimeIsOut() {
    engine::Log::Info("time is out");
    if (auto* p = player.get()) {
        p->isPaused = true;
        p->DeactivateTooCloseToHoopPanel();
    }
    StoreRoundXp();

    Show(EndOfroundPanel, true);
    StopAllTasks(); // the fades of the ticking end with the round
    if (auto* effects = audioSource.get(); effects && doubleWhistle) effects->PlayOneShot(doubleWhistle);
    if (auto* m = music.get()) m->Stop();
    // Lets Update start the music again in the next round, at full volume after the fade.
    isMusicStarted = false;

    totalRounds += 1;
    if (IsHost())
        SendAnalyticsEvent(engine(), GameTypeCustomEvents::MULTIPLAYER_ROUND_END,
                           {{CustomEventParameters::TOTAL_ROUNDS, totalRounds}});
}

} // namespace game
