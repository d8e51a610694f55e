// Any bytes as leaderboard.sqlite: the desktop leaderboards open it or refuse it, and every read and
// report on it ends cleanly.
#include "platform/desktop/leaderboard/DesktopLeaderboardService.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("leaderboard.sqlite", data, size);
    platform::DesktopLeaderboardService service(fuzz::Folder(), "fuzz");
    service.Authenticate(nullptr);
    for (const std::string& board : service.BoardIds()) {
        fuzz::Check(service.TopEntries(board, 5).size() <= 5);
        (void)service.History(board, "fuzz");
    }
    service.ReportScore(42, "xp", nullptr);
    service.LoadTopEntries(
        "xp", 3, [](std::vector<platform::LeaderboardEntry> entries) { fuzz::Check(entries.size() <= 3); });
    service.Tick(0);
    return 0;
}
