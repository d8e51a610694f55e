/*
 * Turns the results of a match into text and back: one JSON object for a whole match, a single
 * phone's object that can travel between processes, a plain table, and a list of failure lines.
 * Both JSON writers build a phone through PhoneObject, so it looks the same alone and inside the
 * summary, and MatchPhoneFromJson reads those same keys back. Rounding happens on output, so a
 * phone that has been through JSON carries the rounded values. The functions share no state and
 * can be called in any order.
 */
#include "apps/sim/MatchSummary.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace dribbix::sim {
namespace {

// Hundredths and tenths: enough to read, and the same on every run of a seed.
double Rounded(double value, double stepsPerUnit) {
    // With 100 steps per unit 3.14159 becomes 314 and then 3.14.
    return std::round(value * stepsPerUnit) / stepsPerUnit;
}

// Two names give "Phone 1+Phone 2"; an empty list gives "-", so a phone that saw no winners still
// shows in its place.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : "+") + n;
    return out.empty() ? "-" : out;
}

// Keys come out in the order they are set here. MatchPhoneFromJson asks for each of them with
// at(), so a key renamed or dropped on one side only makes it turn the whole phone down.
nlohmann::ordered_json PhoneObject(const MatchPhone& p) {
    nlohmann::ordered_json phone;
    phone["name"] = p.name;
    phone["color"] = {Rounded(p.color[0], 1000), Rounded(p.color[1], 1000), Rounded(p.color[2], 1000),
                      Rounded(p.color[3], 1000)};
    phone["scores"] = p.scores;
    phone["rounds_won"] = p.roundsWon;
    phone["xp_gained"] = p.xpGained;
    phone["anchor_error_cm"] = Rounded(p.anchorErrorCm, 100);
    phone["anchor_error_deg"] = Rounded(p.anchorErrorDeg, 100);
    phone["resolve_attempts"] = p.resolveAttempts;
    phone["time_left_seen"] = p.timeLeftSeen;
    phone["up_bytes_per_s"] = Rounded(p.upBytesPerS, 10);
    phone["down_bytes_per_s"] = Rounded(p.downBytesPerS, 10);
    // A missing value is written as null, not left out, because the reader looks the key up first
    // and then tests for null.
    phone["join_to_first_throw_s"] =
        p.joinToFirstThrowS ? nlohmann::ordered_json(Rounded(*p.joinToFirstThrowS, 100)) : nullptr;
    phone["lobby_at_s"] = p.lobbyAtS ? nlohmann::ordered_json(Rounded(*p.lobbyAtS, 100)) : nullptr;
    phone["ended_in"] = p.endedIn;
    phone["link_lost"] = p.linkLost ? nlohmann::ordered_json(*p.linkLost) : nullptr;
    return phone;
}

} // namespace

std::string MatchSummaryJson(const MatchSummary& s) {
    nlohmann::ordered_json j;
    // Set before the loop so that a match without rounds still has the key, with an empty array.
    j["rounds"] = nlohmann::ordered_json::array();
    for (const MatchRound& r : s.rounds)
        j["rounds"].push_back({{"scores", r.scores}, {"winners", r.winners}});
    j["winners_agree"] = s.winnersAgree;
    j["phones"] = nlohmann::ordered_json::array();
    for (const MatchPhone& p : s.phones)
        j["phones"].push_back(PhoneObject(p));
    j["frames"] = s.frames;
    j["wall_ms"] = Rounded(s.wallMs, 10);
    return j.dump();
}

std::string MatchPhoneJson(const MatchPhone& phone) {
    // dump() without an indent keeps the object on one line and escapes line breaks inside
    // strings, which suits a reader that takes a phone's output line by line.
    return PhoneObject(phone).dump();
}

std::optional<MatchPhone> MatchPhoneFromJson(const std::string& text) {
    // With exceptions off, unreadable text gives a discarded value, which is no object and so
    // falls out at the next test.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    MatchPhone p;
    // A missing key and a value of the wrong type both throw here, so a half-filled phone is not
    // returned.
    try {
        p.name = j.at("name").get<std::string>();
        p.color = j.at("color").get<std::array<float, 4>>();
        p.scores = j.at("scores").get<std::vector<int32_t>>();
        p.roundsWon = j.at("rounds_won").get<int32_t>();
        p.xpGained = j.at("xp_gained").get<int64_t>();
        p.anchorErrorCm = j.at("anchor_error_cm").get<double>();
        p.anchorErrorDeg = j.at("anchor_error_deg").get<double>();
        p.resolveAttempts = j.at("resolve_attempts").get<int>();
        p.timeLeftSeen = j.at("time_left_seen").get<std::vector<int32_t>>();
        p.upBytesPerS = j.at("up_bytes_per_s").get<double>();
        p.downBytesPerS = j.at("down_bytes_per_s").get<double>();
        // Null leaves the optional empty, the counterpart of what PhoneObject writes.
        if (!j.at("join_to_first_throw_s").is_null())
            p.joinToFirstThrowS = j.at("join_to_first_throw_s").get<double>();
        if (!j.at("lobby_at_s").is_null()) p.lobbyAtS = j.at("lobby_at_s").get<double>();
        p.endedIn = j.at("ended_in").get<std::string>();
        if (!j.at("link_lost").is_null()) p.linkLost = j.at("link_lost").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt; // the line came from this binary's own child; a bad one is no phone
    }
    return p;
}

std::vector<std::string> MatchFaults(const MatchSummary& s, int rounds) {
    std::vector<std::string> faults;
    // Phone 1 is the yardstick, so the inner loop starts at the second list. Lists are compared in
    // order, which works because Summary() sorts the names. A round seen by a single phone adds no
    // line.
    for (size_t r = 0; r < s.rounds.size(); ++r)
        for (size_t i = 1; i < s.rounds[r].winners.size(); ++i)
            if (s.rounds[r].winners[i] != s.rounds[r].winners[0])
                faults.push_back("round " + std::to_string(r + 1) + ": phone " + std::to_string(i + 1) +
                                 " saw the winners " + Joined(s.rounds[r].winners[i]) + ", phone 1 saw " +
                                 Joined(s.rounds[r].winners[0]));
    // The three checks are independent: a phone that dropped out early can add a line for its
    // rounds, its scene and its link.
    for (size_t i = 0; i < s.phones.size(); ++i) {
        const MatchPhone& p = s.phones[i];
        const std::string phone = "phone " + std::to_string(i + 1);
        if (int(p.scores.size()) < rounds)
            faults.push_back(phone + " played " + std::to_string(p.scores.size()) + " of " +
                             std::to_string(rounds) + " rounds");
        if (p.endedIn != "Menu")
            faults.push_back(phone + " ended in " + (p.endedIn.empty() ? "no scene" : p.endedIn));
        if (p.linkLost) faults.push_back(phone + " lost its link: " + *p.linkLost);
    }
    return faults;
}

std::string MatchSummaryTable(const MatchSummary& s) {
    std::string out;
    char line[512];
    for (size_t i = 0; i < s.rounds.size(); ++i) {
        const MatchRound& r = s.rounds[i];
        std::string scores, winners;
        for (const int32_t score : r.scores)
            scores += (scores.empty() ? "" : " ") + std::to_string(score);
        // Names within one phone's view are joined by "+", the views of different phones by " | ".
        for (const auto& seen : r.winners)
            winners += (winners.empty() ? "" : " | ") + Joined(seen);
        std::snprintf(line, sizeof line, "round %zu  scores %s  winners seen %s\n", i + 1, scores.c_str(),
                      winners.c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "winners_agree %s\n", s.winnersAgree ? "true" : "false");
    out += line;
    out +=
        "phone         rounds_won  xp  anchor_cm  anchor_deg  resolves  up_B/s  down_B/s  join_to_throw_s\n";
    for (const MatchPhone& p : s.phones) {
        // to_string writes six decimals, so 12.34 is "12.340000" and its first six characters are
        // "12.340".
        const std::string join =
            p.joinToFirstThrowS ? std::to_string(Rounded(*p.joinToFirstThrowS, 100)).substr(0, 6) : "-";
        // The name is padded and also cut to 12 characters, so a long one does not push the
        // columns out of line.
        std::snprintf(line, sizeof line, "%-12.12s  %10d  %2lld  %9.2f  %10.2f  %8d  %6.1f  %8.1f  %s\n",
                      p.name.c_str(), p.roundsWon, static_cast<long long>(p.xpGained), p.anchorErrorCm,
                      p.anchorErrorDeg, p.resolveAttempts, p.upBytesPerS, p.downBytesPerS, join.c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "frames %lld  wall_ms %.1f\n", static_cast<long long>(s.frames),
                  s.wallMs);
    out += line;
    return out;
}

} // namespace dribbix::sim
