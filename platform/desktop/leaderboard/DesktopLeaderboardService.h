#pragma once
// Leaderboards of this machine in leaderboard.sqlite in the data folder: every report is kept in the
// history, and each user's best score per board is kept beside it. The local user is the name given at
// construction, else the operating system's user name. Completions are queued and delivered by Tick,
// which the game loop drives, so callers see them on the main thread one frame later as on a phone.
// Reports are stored at the end of the frame that made them, all of that frame's in one commit (a Free
// Style basket reports XP and a new best together); Tick and the destructor store any still queued. The
// file keeps its write-ahead log beside it between runs, and its lock while the service lives
// (engine/prefs/KeptWriteAheadLog.h).
#include "engine/core/Signal.h"
#include "platform/leaderboard/LeaderboardService.h"

#include <string>
#include <vector>

struct sqlite3;

namespace platform {

/// One report kept in the history.
struct LeaderboardReport {
    int64_t score = 0;
    int64_t reportedAtUnix = 0;
};

class DesktopLeaderboardService final : public LeaderboardService {
public:
    /// Longest accepted user name and board id, in bytes.
    static constexpr size_t MAX_NAME_BYTES = 64;
    static constexpr size_t MAX_BOARD_ID_BYTES = 128;

    /// Opens (or creates) dataFolder/leaderboard.sqlite. With an empty userName the operating system's
    /// user name signs in. A database that cannot be opened is logged; every call then fails.
    explicit DesktopLeaderboardService(const std::string& dataFolder, std::string userName = {});
    ~DesktopLeaderboardService() override;
    DesktopLeaderboardService(const DesktopLeaderboardService&) = delete;
    DesktopLeaderboardService& operator=(const DesktopLeaderboardService&) = delete;

    void Authenticate(std::function<void(bool success)> done) override;
    bool IsAuthenticated() const override { return !signedInUser_.empty(); }
    std::string LocalUserName() const override { return signedInUser_; }
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;
    void ShowLeaderboards() override;
    void LoadTopEntries(const std::string& leaderboardId, int count,
                        std::function<void(std::vector<LeaderboardEntry>)> done) override;

    /// Stores the queued reports, then delivers the completions queued since the last tick. now: game time
    /// in seconds (unused: every completion is due on the next tick).
    void Tick(double now);
    /// Stores every queued report in one transaction; their completions answer whether it held.
    void StoreQueuedReports();

    /// Ids of the boards that hold at least one score, sorted.
    std::vector<std::string> BoardIds() const;
    /// The best entry of each user on the board, highest first (earlier reports first on a tie).
    std::vector<LeaderboardEntry> TopEntries(const std::string& leaderboardId, int count) const;
    /// Every report of the user to the board, oldest first.
    std::vector<LeaderboardReport> History(const std::string& leaderboardId,
                                           const std::string& userName) const;

    /// Emitted when the game asks for the leaderboard screen; the front end draws it from BoardIds and
    /// TopEntries.
    engine::Signal<> showRequested;

    const std::string& path() const { return path_; }

private:
    bool Exec(const char* sql) const;
    void LogError(const std::string& what) const;
    struct QueuedReport {
        int64_t score;
        std::string leaderboardId;
        std::function<void(bool success)> done;
    };
    bool ReportAllowed(int64_t score, const std::string& leaderboardId) const;
    bool StoreReport(const QueuedReport& report);

    std::string path_;
    std::string configuredUser_;
    std::string signedInUser_;
    sqlite3* db_ = nullptr;
    std::vector<std::function<void()>> pending_;
    std::vector<QueuedReport> queued_;
};

} // namespace platform
