/*
 * Turns the summaries of a run into JSON and into a text table with aligned columns, and reads a
 * single phone's JSON back. The whole run and the single phone go through the same object builder,
 * so their keys cannot drift apart. A time that was not measured is null in the JSON and a dash in
 * the table. The frame time while scanning is written only in the table, so a phone read back from
 * JSON comes without it.
 */
#include "apps/sim/LobbySummary.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace dribbix::sim {
namespace {

// Tenths of a millisecond, the same on every run of a seed.
double Tenths(double ms) {
    // 1234.56 becomes 12345.6, rounds to 12346 and gives 1234.6.
    return std::round(ms * 10) / 10;
}

std::string Milliseconds(const std::optional<double>& ms) {
    if (!ms) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *ms);
    return text;
}

// The ordered JSON type keeps keys in the order they are set here. A key renamed here must be
// renamed in LobbyPhoneSummaryFromJson too, which looks each one up by name.
nlohmann::ordered_json PhoneObject(const LobbyPhoneSummary& p) {
    nlohmann::ordered_json phone;
    phone["role"] = p.role;
    phone["name"] = p.name;
    if (p.color) {
        // Four decimals: the colour table's values as written, without the float's tail.
        phone["color"] = nlohmann::ordered_json::array();
        // A float 0.2 widens to about 0.200000003; times 10000 and rounded it is 2000, which is
        // written as 0.2.
        for (float channel : *p.color)
            phone["color"].push_back(std::round(double(channel) * 10000) / 10000);
    } else {
        phone["color"] = nullptr;
    }
    phone["in_lobby"] = p.inLobby;
    phone["version_check"] = p.versionCheck;
    // Both arms are spelled out as JSON values because the conditional needs one common type.
    phone["scan_ms"] = p.scanMs ? nlohmann::ordered_json(Tenths(*p.scanMs)) : nlohmann::ordered_json(nullptr);
    phone["join_ms"] = p.joinMs ? nlohmann::ordered_json(Tenths(*p.joinMs)) : nlohmann::ordered_json(nullptr);
    phone["decode_attempts"] = p.decodeAttempts;
    phone["lobby_rows"] = p.lobbyRows;
    return phone;
}

} // namespace

std::string LobbySummaryJson(const LobbySummary& s) {
    nlohmann::ordered_json j;
    j["session"] = s.session;
    j["phones"] = nlohmann::ordered_json::array();
    for (const LobbyPhoneSummary& p : s.phones)
        j["phones"].push_back(PhoneObject(p));
    j["wall_ms"] = Tenths(s.wallMs);
    return j.dump();
}

std::string LobbyPhoneSummaryJson(const LobbyPhoneSummary& phone) {
    return PhoneObject(phone).dump();
}

// Parsing runs with exceptions off, so malformed text yields a value that is not an object and
// ends at the first check. A missing key or a wrong type throws inside the try and also gives
// nullopt, never a half-filled summary. Times come back as rounded to tenths when written.
std::optional<LobbyPhoneSummary> LobbyPhoneSummaryFromJson(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    LobbyPhoneSummary p;
    try {
        p.role = j.at("role").get<std::string>();
        p.name = j.at("name").get<std::string>();
        if (!j.at("color").is_null()) p.color = j.at("color").get<std::array<float, 4>>();
        p.inLobby = j.at("in_lobby").get<bool>();
        p.versionCheck = j.at("version_check").get<std::string>();
        if (!j.at("scan_ms").is_null()) p.scanMs = j.at("scan_ms").get<double>();
        if (!j.at("join_ms").is_null()) p.joinMs = j.at("join_ms").get<double>();
        p.decodeAttempts = j.at("decode_attempts").get<int>();
        p.lobbyRows = j.at("lobby_rows").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt; // not a phone's summary
    }
    return p;
}

// The header and the rows use the same column widths, so a change to one format needs the same
// change in the other. A longer value is not cut to its column but pushes the rest of its line to
// the right.
std::string LobbySummaryTable(const LobbySummary& s) {
    std::string out = "session  " + s.session + "\n";
    char line[512];
    std::snprintf(line, sizeof line, "%-3s %-6s %-12s %-16s %-8s %-18s %9s %9s %7s %13s  %s\n", "#", "role",
                  "name", "color", "in_lobby", "version_check", "scan_ms", "join_ms", "decodes",
                  "scan_frame_ms", "lobby_rows");
    out += line;
    for (size_t i = 0; i < s.phones.size(); ++i) {
        const LobbyPhoneSummary& p = s.phones[i];
        char color[64] = "-";
        if (p.color)
            std::snprintf(color, sizeof color, "%.3g,%.3g,%.3g,%.3g", (*p.color)[0], (*p.color)[1],
                          (*p.color)[2], (*p.color)[3]);
        std::string rows;
        // Rows A and B are joined as "A | B".
        for (const std::string& row : p.lobbyRows)
            rows += (rows.empty() ? "" : " | ") + row;
        // Numbered from 1, so the first phone in the summary is 1. The temporary strings behind
        // the c_str calls live until this call has returned.
        std::snprintf(line, sizeof line, "%-3zu %-6s %-12s %-16s %-8s %-18s %9s %9s %7d %13s  %s\n", i + 1,
                      p.role.c_str(), p.name.c_str(), color, p.inLobby ? "yes" : "no", p.versionCheck.c_str(),
                      Milliseconds(p.scanMs).c_str(), Milliseconds(p.joinMs).c_str(), p.decodeAttempts,
                      Milliseconds(p.scanFrameMs).c_str(), rows.c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "wall_ms  %.1f\n", s.wallMs);
    return out + line;
}

} // namespace dribbix::sim
