#pragma once
// The platform's leaderboard service: sign-in of the local user, score reports, the platform's own
// leaderboard screen and the top entries of a board. Completions arrive later, on the main thread.
// Game code reaches it as engine.Service<platform::LeaderboardService>().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

/// One user's best score on a board.
struct LeaderboardEntry {
    int rank = 0; ///< 1 for the highest score
    std::string userName;
    int64_t score = 0;
    int64_t achievedAtUnix = 0; ///< when the best score was reported, seconds since 1970 (UTC)
};

class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;

    /// Asks the platform to sign in the local user; done(success) runs later on the main thread.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Display name of the local user as the platform reports it; empty while nobody is signed in.
    virtual std::string LocalUserName() const = 0;

    /// Reports score to the board; done(success) runs later on the main thread. A report while nobody is
    /// signed in fails.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;

    /// Opens the platform's leaderboard screen over the game.
    virtual void ShowLeaderboards() = 0;

    /// The best entry of each user on the board, highest first, at most count of them; done runs later on
    /// the main thread (with no entries for an unknown board or a failed read).
    virtual void LoadTopEntries(const std::string& leaderboardId, int count,
                                std::function<void(std::vector<LeaderboardEntry>)> done) = 0;
};

} // namespace platform
