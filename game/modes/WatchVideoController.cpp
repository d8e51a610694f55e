/*
 * Runs the extra-time offer's countdown and passes its outcome back to the round. Update counts
 * time down and ends in the same GiveUp as No, while Yes asks the round for the video instead.
 * Both exits put time back to the full countdown before they hide the object, because OnEnable
 * only shows the current value and does not reset it.
 */
#include "game/modes/WatchVideoController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/services/AnalyticsEventSender.h"
#include "game/services/CustomEvents.h"

#include <string>

namespace game {

void WatchVideoController::OnEnable() {
    openedFrame_ = engine().time().frameCount;
    if (auto* text = countDownText.get()) text->text = std::to_string(int(time));
}

void WatchVideoController::Update() {
    // The offer opened during this frame's updates: it counts from the next frame, so "10" is seen.
    if (engine().time().frameCount == openedFrame_) return;
    const int before = int(time);
    time -= engine().time().deltaTime;
    const int seconds = int(time);
    // int() drops the fraction, so the offer ends as soon as time falls below 1: from 10.0 it runs
    // for about nine seconds, and "0" is never shown.
    if (seconds <= 0) {
        GiveUp();
        return;
    }
    if (seconds != before)
        if (auto* text = countDownText.get()) text->text = std::to_string(seconds);
}

void WatchVideoController::GiveUp() {
    time = float(COUNT_DOWN_TIME);
    gameObject().SetActive(false);
    if (auto* round = adventureGamePlayController.get()) round->OpenFailPanel();
}

void WatchVideoController::SendAnswer(bool accepted) {
    auto* round = adventureGamePlayController.get();
    // Without a round the event still goes out, with zeros in place of its values.
    platform::AnalyticsParameters parameters{
        {CustomEventParameters::SEQUENTIAL_FAILS_W, round ? round->sqFail : 0},
        {CustomEventParameters::TIME_REMAINING_W, round ? round->timeLeft : 0.0f},
    };
    SendAnalyticsEvent(engine(),
                       accepted ? VideoAcceptCustomEvents::EXTRA_TIME_ACCEPTED
                                : VideoAcceptCustomEvents::EXTRA_TIME_REJECTED,
                       parameters);
}

void WatchVideoController::Yes() {
    SendAnswer(true);
    time = float(COUNT_DOWN_TIME);
    gameObject().SetActive(false);
    if (auto* round = adventureGamePlayController.get()) round->WatchVideoForExtraTime();
}

void WatchVideoController::No() {
    SendAnswer(false);
    GiveUp();
}

} // namespace game
