#pragma once
// The outcome of `dribbix sim multiplayer`: every round's scores and the winners each phone saw, and
// per phone its name, colour, scores, rounds won, XP, how well its hoop matched the host's, the clock it
// heard and its traffic. Printed as one JSON object or as a table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dribbix::sim {

struct MatchRound {
    /// Each phone's own score of the round, in phone order.
    std::vector<int32_t> scores;
    /// The winners' names as each phone decided them (sorted), in phone order.
    std::vector<std::vector<std::string>> winners;
};

struct MatchPhone {
    std::string name;
    std::array<float, 4> color{};
    std::vector<int32_t> scores; ///< per round
    int32_t roundsWon = 0;
    int64_t xpGained = 0;
    /// The shared hoop's place in the room on this phone against the host's; 0 on the host.
    double anchorErrorCm = 0, anchorErrorDeg = 0;
    int resolveAttempts = 0;
    /// The TimeLeft values this phone received in the first round, in order.
    std::vector<int32_t> timeLeftSeen;
    double upBytesPerS = 0, downBytesPerS = 0;
    /// Game seconds from the phone's session link up (a joining phone's join) to its first throw.
    std::optional<double> joinToFirstThrowS;
    /// Game seconds from the phone's launch to its lobby (the host's shown, a joining phone's joined).
    std::optional<double> lobbyAtS;
    /// The scene the phone ended in ("Menu" when all went well).
    std::string endedIn;
    /// Why the phone's link or session went before its last round ended; none when it did not.
    std::optional<std::string> linkLost;
};

struct MatchSummary {
    std::vector<MatchRound> rounds;
    /// Every phone saw the same winners in every round.
    bool winnersAgree = true;
    std::vector<MatchPhone> phones;
    int64_t frames = 0;
    double wallMs = 0;
};

/// One JSON object: rounds [{scores, winners}], winners_agree, phones [{name, color, scores, rounds_won,
/// xp_gained, anchor_error_cm, anchor_error_deg, resolve_attempts, time_left_seen, up_bytes_per_s,
/// down_bytes_per_s, join_to_first_throw_s, lobby_at_s, ended_in, link_lost}], frames, wall_ms.
std::string MatchSummaryJson(const MatchSummary& summary);
/// What makes a played match a failed one, a line each: winners that differ between phones, a phone
/// that played fewer than `rounds` rounds, ended anywhere but the menu or lost its link. Empty when none.
std::vector<std::string> MatchFaults(const MatchSummary& summary, int rounds);
/// One phone's object of the summary, and back (none for text that is not one).
std::string MatchPhoneJson(const MatchPhone& phone);
std::optional<MatchPhone> MatchPhoneFromJson(const std::string& text);
/// A line per round and a line per phone.
std::string MatchSummaryTable(const MatchSummary& summary);

} // namespace dribbix::sim
