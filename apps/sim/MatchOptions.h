#pragma once
// What `dribbix sim multiplayer` plays: how many phones, how many rounds of what length, on which level
// and size, over which link, and where the phones keep their data.
#include <cstdint>
#include <optional>
#include <string>

namespace dribbix::sim {

struct MatchOptions {
    /// Phones of the match, the host included (2 to 4).
    int players = 3;
    int rounds = 1;
    uint64_t seed = 1;
    /// Seconds of one round; none: the game's own length.
    std::optional<int> roundTime;
    std::string level = "LEVEL_CLASSIC";
    /// "table", "floor" or "outdoor".
    std::string size = "outdoor";
    /// "memory": one in-memory relay in this process; "relay": the relay at relayAddress (this machine's
    /// default port when empty, started when none answers).
    std::string transport = "memory";
    std::string relayAddress;
    /// One way, every datagram (memory only).
    double latencySeconds = 0;
    /// Unreliable datagrams lost (memory only).
    double lossShare = 0;
    /// Every bot throws with this skill (0 to 1); none: each its own, drawn from the seed.
    std::optional<double> skill;
    /// Phone i keeps its data in dataDir/phone-i.
    std::string dataDir;
};

} // namespace dribbix::sim
