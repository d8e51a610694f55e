#pragma once
// The outcome of `dribbix sim lobby`: the session and, per phone, where it ended, printed as one JSON
// object or as a table (one line a phone).
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace dribbix::sim {

struct LobbyPhoneSummary {
    std::string role; ///< "host" or "client"
    std::string name; ///< the player's name as the lobby shows it (the device name on a fresh phone)
    std::optional<std::array<float, 4>> color; ///< the player's colour; none without a player record
    bool inLobby = false;
    /// "passed", "server_update_game" or "you_update_game"; "none" on the host; "pending" while the
    /// joining phone waits for the host's version.
    std::string versionCheck = "none";
    /// Game time from the scanner's opening to the code read, and to the phone's own row shown; none when
    /// that did not happen (the host scans nothing; a fifth player has no row).
    std::optional<double> scanMs, joinMs;
    int decodeAttempts = 0;
    std::vector<std::string> lobbyRows; ///< what the shown list's rows read, top to bottom
    /// Mean wall time of this phone's frames while its scanner ran (the decodes, on their worker, not
    /// counted); a timing for the table, left out of the JSON like every wall time but the run's.
    std::optional<double> scanFrameMs;
};

struct LobbySummary {
    std::string session;
    std::vector<LobbyPhoneSummary> phones;
    double wallMs = 0;
};

/// One JSON object: session, phones [{role, name, color, in_lobby, version_check, scan_ms, join_ms,
/// decode_attempts, lobby_rows}], wall_ms.
std::string LobbySummaryJson(const LobbySummary& summary);
std::string LobbySummaryTable(const LobbySummary& summary);
/// One phone's object as in the summary, and back (none for text that is not one), for a phone that
/// reports from a process of its own.
std::string LobbyPhoneSummaryJson(const LobbyPhoneSummary& phone);
std::optional<LobbyPhoneSummary> LobbyPhoneSummaryFromJson(const std::string& text);

} // namespace dribbix::sim
