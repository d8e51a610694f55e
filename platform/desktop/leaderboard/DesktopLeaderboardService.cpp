/*
 * Keeps scores in a SQLite file and answers callers through queued completions. ReportScore only
 * checks and queues a report; StoreQueuedReports writes the queue in one transaction and turns
 * each result into a completion, which the next Tick runs. Queries read the database at once, so
 * they don't see reports that are still queued. A null db_ stands for a database that could not be
 * set up: sign-in and reports then fail, and queries come back empty. Authenticate must succeed
 * before a report is accepted.
 */
#include "platform/desktop/leaderboard/DesktopLeaderboardService.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/prefs/KeptWriteAheadLog.h"

#include <chrono>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// Milliseconds to wait for another process (a tool reading the file) to let go of its lock.
constexpr int BUSY_TIMEOUT_MS = 1000;

// A prepared statement that is finalised on every path out of a call.
class Statement {
public:
    // A null database or a failed prepare leaves stmt_ null, so callers test ok() before they bind
    // or step. Finalising a null statement does nothing.
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    bool Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text may go away before Step
        // runs.
        return sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool Bind(int index, int64_t value) { return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }
    int Step() { return sqlite3_step(stmt_); }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        // A NULL column becomes an empty string. The byte count is asked for after the text, so
        // that it measures the UTF-8 form just fetched.
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  size_t(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string OperatingSystemUserName() {
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r puts the strings that entry points to into this buffer, so the name is copied
    // into the result before the buffer goes.
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return {};
}

// A name or id that goes into the database and onto the screen: not empty, not too long, no control
// characters (which would break log lines and the terminal listing).
bool IsPrintable(const std::string& text, size_t maxBytes) {
    if (text.empty() || text.size() > maxBytes) return false;
    // Read as unsigned, the bytes of UTF-8 letters pass: "é" is 0xC3 0xA9, both above 0x7F. As
    // signed chars they would be negative and fail the test against 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

int64_t NowUnix() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

DesktopLeaderboardService::DesktopLeaderboardService(const std::string& dataFolder, std::string userName)
    : path_(dataFolder + "/leaderboard.sqlite"), configuredUser_(std::move(userName)) {
    if (std::string problem = engine::DatabaseFilesProblem(path_); !problem.empty()) {
        engine::Log::Error("Leaderboards not used: " + problem);
        return;
    }
    engine::SetAsideDamagedWriteAheadLog(path_, "Leaderboards");
    // With SQLITE_OPEN_NOFOLLOW a path that is a symbolic link is refused. A failed open usually
    // still hands back a handle, which carries the error message and has to be closed; it is null
    // only when memory ran out.
    if (sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        engine::Log::Error("Leaderboards " + path_ +
                           " cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // Each step of the set-up runs only if those before it succeeded. After a failure the database
    // is closed again, so no later call works with missing tables or without the lock.
    bool ready = engine::HoldStoreLock(db_);
    if (!ready) LogError("cannot hold its lock");
    ready = ready && Exec("PRAGMA journal_mode=WAL");
    if (ready && !engine::KeepWriteAheadLog(db_)) {
        LogError("cannot keep its write-ahead log");
        ready = false;
    }
    // history_id links a best score to the report that set it. AUTOINCREMENT ids only grow and are
    // not used again, so a lower id means an earlier report, which is what settles ties. The index
    // has the same order as the query in TopEntries.
    ready = ready &&
            Exec("CREATE TABLE IF NOT EXISTS score_history ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " board TEXT NOT NULL, user TEXT NOT NULL,"
                 " score INTEGER NOT NULL, reported_at INTEGER NOT NULL)") &&
            Exec("CREATE TABLE IF NOT EXISTS best_scores ("
                 " board TEXT NOT NULL, user TEXT NOT NULL,"
                 " score INTEGER NOT NULL, history_id INTEGER NOT NULL,"
                 " PRIMARY KEY (board, user))") &&
            Exec("CREATE INDEX IF NOT EXISTS best_by_score ON best_scores (board, score DESC, history_id)");
    if (!ready) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

DesktopLeaderboardService::~DesktopLeaderboardService() {
    // Must come before the close, as it still writes. The completions it queues are not run any
    // more, since no Tick follows.
    StoreQueuedReports();
    sqlite3_close(db_);
}

bool DesktopLeaderboardService::Exec(const char* sql) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    LogError(sql);
    return false;
}

void DesktopLeaderboardService::LogError(const std::string& what) const {
    engine::Log::Error("Leaderboards " + path_ + ": " + what + ": " +
                       (db_ ? sqlite3_errmsg(db_) : "not open"));
}

void DesktopLeaderboardService::Authenticate(std::function<void(bool success)> done) {
    // The outcome is settled here, so IsAuthenticated is already true when this returns; only the
    // callback waits for Tick. A failed attempt leaves signedInUser_ as it was.
    std::string name = configuredUser_.empty() ? OperatingSystemUserName() : configuredUser_;
    bool success = false;
    if (!db_) {
        engine::Log::Error("Leaderboard sign-in failed: " + path_ + " is not open");
    } else if (!IsPrintable(name, MAX_NAME_BYTES)) {
        engine::Log::Error("Leaderboard sign-in failed: no usable user name (1 to " +
                           std::to_string(MAX_NAME_BYTES) + " bytes, no control characters)");
    } else {
        signedInUser_ = name;
        success = true;
        engine::Log::Info("Leaderboard sign-in: " + name);
    }
    if (done) pending_.push_back([done = std::move(done), success] { done(success); });
}

bool DesktopLeaderboardService::ReportAllowed(int64_t score, const std::string& leaderboardId) const {
    if (!db_ || signedInUser_.empty()) {
        engine::Log::Warning("Leaderboard report of " + std::to_string(score) + " to " + leaderboardId +
                             " refused: nobody is signed in");
        return false;
    }
    if (!IsPrintable(leaderboardId, MAX_BOARD_ID_BYTES)) {
        engine::Log::Error("Leaderboard report of " + std::to_string(score) + " refused: bad leaderboard id");
        return false;
    }
    return true;
}

// Inside the transaction of StoreQueuedReports: the history row and the best score of one report.
bool DesktopLeaderboardService::StoreReport(const QueuedReport& report) {
    Statement insert(db_,
                     "INSERT INTO score_history (board, user, score, reported_at) VALUES (?1, ?2, ?3, ?4)");
    bool stored = insert.ok() && insert.Bind(1, report.leaderboardId) && insert.Bind(2, signedInUser_) &&
                  insert.Bind(3, report.score) && insert.Bind(4, NowUnix()) && insert.Step() == SQLITE_DONE;
    if (!stored) return false;
    // The WHERE clause lets only a strictly higher score replace the old one. With a best of 500,
    // another 500 leaves the row and its older history_id alone, so the first to reach a score
    // keeps the better place; 501 replaces both. Either way the step ends in SQLITE_DONE and
    // counts as stored.
    Statement best(db_, "INSERT INTO best_scores (board, user, score, history_id) VALUES (?1, ?2, ?3, ?4) "
                        "ON CONFLICT (board, user) DO UPDATE SET score = excluded.score, "
                        "history_id = excluded.history_id WHERE excluded.score > best_scores.score");
    // The last row id is still that of the history row inserted above, as it is read before this
    // statement steps.
    return best.ok() && best.Bind(1, report.leaderboardId) && best.Bind(2, signedInUser_) &&
           best.Bind(3, report.score) && best.Bind(4, int64_t(sqlite3_last_insert_rowid(db_))) &&
           best.Step() == SQLITE_DONE;
}

void DesktopLeaderboardService::StoreQueuedReports() {
    // This also keeps a null db_ away from the calls below: a report gets into the queue only
    // after ReportAllowed has seen an open database.
    if (queued_.empty()) return;
    // The queue is emptied before anything is written, so reports that fail are answered with
    // false and not tried again.
    std::vector<QueuedReport> reports = std::exchange(queued_, {});
    // All of them or none: the history rows and best scores of one frame change together.
    bool stored = Exec("BEGIN IMMEDIATE");
    for (size_t i = 0; stored && i < reports.size(); ++i)
        stored = StoreReport(reports[i]);
    // The error is logged before the rollback, which would replace SQLite's message. Autocommit is
    // still on if BEGIN failed, or on again if SQLite rolled back by itself; a ROLLBACK would then
    // be an error of its own.
    if (!stored || !Exec("COMMIT")) {
        stored = false;
        LogError("cannot store " + std::to_string(reports.size()) + " report(s)");
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    }
    for (QueuedReport& report : reports)
        if (report.done) pending_.push_back([done = std::move(report.done), stored] { done(stored); });
}

void DesktopLeaderboardService::ReportScore(int64_t score, const std::string& leaderboardId,
                                            std::function<void(bool success)> done) {
    if (ReportAllowed(score, leaderboardId)) {
        queued_.push_back({score, leaderboardId, std::move(done)});
        return;
    }
    // A refusal is also answered through Tick, so done never runs inside the caller's own
    // ReportScore call.
    if (done) pending_.push_back([done = std::move(done)] { done(false); });
}

void DesktopLeaderboardService::ShowLeaderboards() {
    std::string summary;
    for (const std::string& board : BoardIds()) {
        std::vector<LeaderboardEntry> top = TopEntries(board, 1);
        summary += " " + board + " (best " +
                   (top.empty() ? "-" : top[0].userName + " " + std::to_string(top[0].score)) + ")";
    }
    engine::Log::Info("Leaderboards shown:" + (summary.empty() ? std::string(" no scores yet") : summary));
    showRequested.Emit();
}

void DesktopLeaderboardService::LoadTopEntries(const std::string& leaderboardId, int count,
                                               std::function<void(std::vector<LeaderboardEntry>)> done) {
    if (!done) return;
    // The entries are read now and only handed over in Tick. The lambda is mutable because it
    // moves them out, which works as each completion runs once.
    pending_.push_back([done = std::move(done), entries = TopEntries(leaderboardId, count)]() mutable {
        done(std::move(entries));
    });
}

void DesktopLeaderboardService::Tick(double /*now*/) {
    // Storing comes first because it appends to pending_: the reports of this frame are then
    // answered in this same tick.
    StoreQueuedReports();
    // Completions may queue more work; that waits for the next tick.
    std::vector<std::function<void()>> due = std::exchange(pending_, {});
    for (auto& completion : due)
        completion();
}

std::vector<std::string> DesktopLeaderboardService::BoardIds() const {
    std::vector<std::string> ids;
    Statement select(db_, "SELECT DISTINCT board FROM best_scores ORDER BY board");
    if (!select.ok()) return ids;
    while (select.Step() == SQLITE_ROW)
        ids.push_back(select.Text(0));
    return ids;
}

std::vector<LeaderboardEntry> DesktopLeaderboardService::TopEntries(const std::string& leaderboardId,
                                                                    int count) const {
    std::vector<LeaderboardEntry> entries;
    if (count <= 0) return entries;
    // The join fetches the time of the report that set the best score, as best_scores holds only
    // its id.
    Statement select(db_, "SELECT b.user, b.score, h.reported_at FROM best_scores b "
                          "JOIN score_history h ON h.id = b.history_id "
                          "WHERE b.board = ?1 ORDER BY b.score DESC, b.history_id ASC LIMIT ?2");
    if (!select.ok() || !select.Bind(1, leaderboardId) || !select.Bind(2, int64_t(count))) return entries;
    int rc;
    // The rank is the number of entries so far plus one, taken before the new entry is added: 1,
    // 2, 3. Users with equal scores get different ranks, the earlier report first.
    while ((rc = select.Step()) == SQLITE_ROW)
        entries.push_back({int(entries.size()) + 1, select.Text(0), select.Int(1), select.Int(2)});
    if (rc != SQLITE_DONE) LogError("cannot read the top entries of " + leaderboardId);
    return entries;
}

std::vector<LeaderboardReport> DesktopLeaderboardService::History(const std::string& leaderboardId,
                                                                  const std::string& userName) const {
    std::vector<LeaderboardReport> reports;
    // Ordering by id keeps the order of the reports even if the system clock was set back between
    // two of them.
    Statement select(
        db_, "SELECT score, reported_at FROM score_history WHERE board = ?1 AND user = ?2 ORDER BY id");
    if (!select.ok() || !select.Bind(1, leaderboardId) || !select.Bind(2, userName)) return reports;
    while (select.Step() == SQLITE_ROW)
        reports.push_back({select.Int(0), select.Int(1)});
    return reports;
}

} // namespace platform
