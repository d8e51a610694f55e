/*
 * Checks the desktop leaderboard's database through its public calls: best score per user, full
 * history, ranking, refusals and text that looks like SQL. Most reports go through a short-lived
 * service on a shared folder, so what later objects read must have been stored on disk. Requests
 * get their answers on a Tick, which is why callbacks fill optionals: an empty one means no answer
 * came, which is different from a refusal.
 */
#include "platform/desktop/leaderboard/DesktopLeaderboardService.h"

#include "engine/core/Log.h"
#include "tests/services/EngagementFixture.h"

#include <gtest/gtest.h>
#include <optional>

using platform::DesktopLeaderboardService;

namespace {

// Signs in as user on a fresh service over the folder's database and reports the score; the answer.
std::optional<bool> ReportAs(const std::string& folder, const std::string& user, const std::string& board,
                             int64_t score) {
    // Each call opens the database anew and closes it on return, so a series of calls is also a
    // series of restarts.
    DesktopLeaderboardService service(folder, user);
    service.Authenticate(nullptr);
    std::optional<bool> answer;
    // Made before the sign-in callback has been due. The requests are still handled in order, so
    // the report counts as coming from a signed-in user, and the single Tick answers both.
    service.ReportScore(score, board, [&](bool ok) { answer = ok; });
    service.Tick(0);
    return answer;
}

// Reduces up to ten rows to name and score, in the order the service ranks them, so a whole board
// can be compared at once.
std::vector<std::pair<std::string, int64_t>> Top(const DesktopLeaderboardService& service,
                                                 const std::string& board) {
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& e : service.TopEntries(board, 10))
        out.emplace_back(e.userName, e.score);
    return out;
}

} // namespace

TEST(DesktopLeaderboard, KeepsEachUsersBestAndEveryReportAcrossRestarts) {
    TempFolder folder;
    struct Report {
        const char* user;
        int64_t score;
    };
    // bob reaches 250 before carol does, so he ranks above her on the tie; a lower report keeps the best.
    const Report reports[] = {{"alice", 100}, {"bob", 250}, {"alice", 80}, {"carol", 250},
                              {"alice", 300}, {"bob", 250}, {"bob", 90}};
    // Comparing the optional with true fails for a refused report and also for one that was never
    // answered.
    for (const Report& r : reports)
        ASSERT_EQ(ReportAs(folder.path, r.user, "xp", r.score), true);

    // This user neither signs in nor reports. Reading works all the same, and merely opening the
    // service adds no row for the name.
    DesktopLeaderboardService reopened(folder.path, "dave");
    using Row = std::pair<std::string, int64_t>;
    EXPECT_EQ(Top(reopened, "xp"), (std::vector<Row>{{"alice", 300}, {"bob", 250}, {"carol", 250}}));
    // A limit of 2 cuts off carol, and ranks are counted from 1. Although bob and carol have the
    // same score, she comes third because he reached it first.
    auto top = reopened.TopEntries("xp", 2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[1].rank, 2);

    // Collects one user's history in the order it was reported. Repeated and lower scores stay in
    // it: alice reads 100, 80, 300 although her best is 300.
    auto scores = [&](const char* user) {
        std::vector<int64_t> out;
        for (const auto& r : reopened.History("xp", user))
            out.push_back(r.score);
        return out;
    };
    EXPECT_EQ(scores("alice"), (std::vector<int64_t>{100, 80, 300}));
    EXPECT_EQ(scores("bob"), (std::vector<int64_t>{250, 250, 90}));
    EXPECT_TRUE(reopened.TopEntries("highscore", 10).empty());
    EXPECT_EQ(reopened.BoardIds(), std::vector<std::string>{"xp"});
}

// Each text is used as a user name and as a board id, so it passes through both columns on writing
// and again on reading. If a text were run as SQL, rows or tables would vanish and the counts at
// the end would not match.
TEST(DesktopLeaderboard, NamesAndIdsWithQuotesAndSqlStayData) {
    TempFolder folder;
    const std::vector<std::string> hostile = {
        "O'Brien",         "Robert'); DROP TABLE best_scores;--",
        "\" OR \"1\"=\"1", "x'; DELETE FROM score_history WHERE '1'='1",
        "%_* LIKE '%'",
    };
    ASSERT_EQ(ReportAs(folder.path, "alice", "xp", 10), true);
    // Scores run from 1 to 5 so that the texts do not tie on the shared board.
    int64_t score = 1;
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        // The text as the user and as the board id.
        ASSERT_EQ(ReportAs(folder.path, text, text, score), true);
        ASSERT_EQ(ReportAs(folder.path, text, "xp", score), true);
        ++score;
    }
    DesktopLeaderboardService service(folder.path, "reader");
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        auto top = service.TopEntries(text, 10);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].userName, text);
        ASSERT_EQ(service.History("xp", text).size(), 1u);
    }
    // The shared board holds alice and one row for each text, 1 + 5 = 6. There are six boards too:
    // "xp" and one named after each text.
    EXPECT_EQ(service.TopEntries("xp", 100).size(), hostile.size() + 1);
    EXPECT_EQ(service.BoardIds().size(), hostile.size() + 1);
    EXPECT_EQ(service.History("xp", "alice").size(), 1u);
}

// Walks through the reasons for a refusal. A bad user name already fails the sign-in, while a bad
// board id fails only the report, so the two answers are recorded separately.
TEST(DesktopLeaderboard, RefusedReportsAnswerFalseOnTheNextTick) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::string user;
        bool signIn;
        std::string board;
        bool signInResult;
    };
    const Case cases[] = {
        {"signed out", "alice", false, "xp", false},
        {"empty board id", "alice", true, "", true},
        {"board id too long", "alice", true,
         std::string(DesktopLeaderboardService::MAX_BOARD_ID_BYTES + 1, 'b'), true},
        {"control character in the board id", "alice", true, "x\ny", true},
        {"control character in the name", "ali\x1b[2Jce", true, "xp", false},
        {"name too long", std::string(DesktopLeaderboardService::MAX_NAME_BYTES + 1, 'n'), true, "xp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopLeaderboardService service(folder.path, c.user);
        std::optional<bool> signedIn;
        // The sign-in answer is also still outstanding when the report is made. The Tick below has
        // to deliver both.
        if (c.signIn) service.Authenticate([&](bool ok) { signedIn = ok; });
        std::optional<bool> reported;
        service.ReportScore(5, c.board, [&](bool ok) { reported = ok; });
        EXPECT_FALSE(reported.has_value()) << "answers arrive on a tick, never inside the call";
        service.Tick(0);
        if (c.signIn) {
            EXPECT_EQ(signedIn, c.signInResult);
        }
        EXPECT_EQ(reported, false);
        // Signed in means that sign-in was asked for and granted. A refused report does not sign
        // the user out, as the cases with a bad board id show.
        EXPECT_EQ(service.IsAuthenticated(), c.signIn && c.signInResult);
    }
    // The six cases share one folder, so a refused report that had created a board would show up
    // here.
    EXPECT_TRUE(DesktopLeaderboardService(folder.path, "x").BoardIds().empty());
}

// The parent folder does not exist, so the database cannot be created. Construction must still
// succeed, and each request gets its failure through the usual callback.
TEST(DesktopLeaderboard, UnopenableDatabaseFailsEveryCall) {
    TempFolder folder;
    engine::LogCapture log;
    DesktopLeaderboardService service(folder.File("missing/folder"), "alice");
    std::optional<bool> signedIn, reported;
    service.Authenticate([&](bool ok) { signedIn = ok; });
    service.ReportScore(5, "xp", [&](bool ok) { reported = ok; });
    // Holds the number of entries received, so an empty list that was delivered (0) differs from a
    // callback that never ran (no value).
    std::optional<size_t> loaded;
    service.LoadTopEntries("xp", 5, [&](std::vector<platform::LeaderboardEntry> e) { loaded = e.size(); });
    service.Tick(0);
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(reported, false);
    EXPECT_EQ(loaded, 0u);
    EXPECT_GE(log.Count("cannot be opened"), 1);
}
