#pragma once
// The game's custom analytics events. An event is named by its enumeration member: EventName gives that
// name as the text the analytics service receives ("MULTIPLAYER_PLAYED"). SendAnalyticsEvent
// (game/services/AnalyticsEventSender.h) sends one.
#include "game/services/LevelCompleteCustomEvents.h"

#include <string_view>

namespace game {

enum class GameTypeCustomEvents {
    SINGLEPLAYER_PLAYED = 0,
    MULTIPLAYER_PLAYED = 1,
    MULTIPLAYER_ROUND_END = 2,
    AIR_MODE_PLAYED = 3,
};

/// One per kind of ball; a ball names the event sent when the player confirms it.
enum class BallPlayCustomEvents {
    BALL_CLASSIC_PLAYED = 0,
    BALL_ICE_PLAYED = 1,
    BALL_SPLASH_PLAYED = 2,
    BALL_TOXIC_PLAYED = 3,
    BALL_MIGHTY_PLAYED = 4,
    BALL_FURY_PLAYED = 5,
};

/// The extra-time offer's answers. The numbers are those the events have always had.
enum class VideoAcceptCustomEvents {
    EXTRA_TIME_ACCEPTED = 2,
    EXTRA_TIME_REJECTED = 3,
};

/// Parameter names of the events.
namespace CustomEventParameters {
inline constexpr const char* TOTAL_PLAYERS = "Total_Players";
inline constexpr const char* TOTAL_ROUNDS = "Total_Rounds";
inline constexpr const char* SEQUENTIAL_FAILS = "Sequential_Fails";
inline constexpr const char* XP_EARNED = "XP_Earned";
inline constexpr const char* STARS_EARNED = "Stars_Earned";
inline constexpr const char* SEQUENTIAL_FAILS_W = "Sequential_Fails_W";
inline constexpr const char* TIME_REMAINING_W = "Time_Remaining_W";
} // namespace CustomEventParameters

constexpr std::string_view EventName(GameTypeCustomEvents event) {
    switch (event) {
    case GameTypeCustomEvents::SINGLEPLAYER_PLAYED:
        return "SINGLEPLAYER_PLAYED";
    case GameTypeCustomEvents::MULTIPLAYER_PLAYED:
        return "MULTIPLAYER_PLAYED";
    case GameTypeCustomEvents::MULTIPLAYER_ROUND_END:
        return "MULTIPLAYER_ROUND_END";
    case GameTypeCustomEvents::AIR_MODE_PLAYED:
        return "AIR_MODE_PLAYED";
    }
    return {};
}

constexpr std::string_view EventName(BallPlayCustomEvents event) {
    switch (event) {
    case BallPlayCustomEvents::BALL_CLASSIC_PLAYED:
        return "BALL_CLASSIC_PLAYED";
    case BallPlayCustomEvents::BALL_ICE_PLAYED:
        return "BALL_ICE_PLAYED";
    case BallPlayCustomEvents::BALL_SPLASH_PLAYED:
        return "BALL_SPLASH_PLAYED";
    case BallPlayCustomEvents::BALL_TOXIC_PLAYED:
        return "BALL_TOXIC_PLAYED";
    case BallPlayCustomEvents::BALL_MIGHTY_PLAYED:
        return "BALL_MIGHTY_PLAYED";
    case BallPlayCustomEvents::BALL_FURY_PLAYED:
        return "BALL_FURY_PLAYED";
    }
    return {};
}

constexpr std::string_view EventName(VideoAcceptCustomEvents event) {
    switch (event) {
    case VideoAcceptCustomEvents::EXTRA_TIME_ACCEPTED:
        return "EXTRA_TIME_ACCEPTED";
    case VideoAcceptCustomEvents::EXTRA_TIME_REJECTED:
        return "EXTRA_TIME_REJECTED";
    }
    return {};
}

} // namespace game
