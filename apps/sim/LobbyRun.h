#pragma once
// `dribbix sim lobby` with every phone in this process: phone 1 hosts, the others join by holding their
// camera to its screen. The phones talk through one in-memory relay and take strict turns with a fixed
// frame time, so a run repeats for its seed.
#include "apps/sim/LobbySummary.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dribbix::sim {

struct LobbyRunOptions {
    int players = 2;
    uint64_t seed = 1;
    /// The application version the joining phones report; empty for the build's.
    std::string appVersion;
    /// Where the host's code image is written as a PNG; empty for nowhere.
    std::string qrOut;
    /// Phone i keeps its data in dataDir/phone-i; empty: a fresh temporary folder, removed afterwards.
    std::filesystem::path dataDir;
    /// The phones' log on stderr (a relay run's phones each write theirs).
    bool log = false;
    /// Longest the phones may take to end up where they stay, seconds of game time.
    double maxSeconds = 60;
};

struct LobbyRunResult {
    LobbySummary summary;
    /// Every phone ended where the rules put it.
    bool asTheRulesSay = false;
    /// Why the run could not be played (a phone's data folder); empty when it was.
    std::string error;
};

LobbyRunResult RunLobbyInMemory(const LobbyRunOptions& options);

/// Seeds of neighbouring phones lie this far apart, beyond the offsets a game gives its services.
inline constexpr uint64_t LOBBY_PHONE_SEED_STRIDE = 16;
/// A fresh folder for the phones of a run without --data-dir (removed by the run when it ends).
std::filesystem::path FreshLobbyFolder();

} // namespace dribbix::sim
