#pragma once
// The game's side of the platform leaderboards: signs the local user in when it starts (storing the
// name the platform reports as the player's display name), submits the Free Style high score and the XP
// total, and opens the platform's leaderboard screen from a button.
#include "engine/core/Component.h"
#include "game/services/LeaderboardIds.h"

#include <string>

namespace engine {
class Engine;
}

namespace game {

class LeaderboardServiceHandler : public engine::Component, public LeaderboardIds {
public:
    void Start() override;

    /// Asks the platform to sign the local user in; when it answers, whatever the answer, the name it
    /// reports (possibly empty) is stored as the player's display name.
    void SignIn();
    /// Reports score to the board; the answer is only logged ("Submit Score result: True").
    static void SubmitScore(engine::Engine& engine, int score, const std::string& leaderboardID);
    /// To the high-score board of the running platform.
    static void SubmitHighScore(engine::Engine& engine, int score);
    /// To the XP board of the running platform.
    static void SubmitXpPoints(engine::Engine& engine, int score);
    /// Button: shows the platform's leaderboard screen, signing in first when needed.
    void SignAndShowLeaderboards();
};

} // namespace game
