#pragma once
// `dribbix sim lobby --transport relay`: every phone a process of its own (this binary's hidden
// `sim lobby-phone`), the phones meeting through a relay on loopback, in real time. The host's process
// puts its screen's picture and its session's name in a shared folder a few times a second; a joining
// phone's camera looks at that picture. Each phone says when it has settled; once all have, this
// process asks every phone for its summary.
#include "apps/sim/LobbyRun.h"

#include <string>

namespace dribbix::sim {

/// Runs the phones against the relay at relay (ADDR:PORT), or against one this process serves on a free
/// loopback port when relay is empty. binary: this program's path.
LobbyRunResult RunLobbyOverRelay(const LobbyRunOptions& options, const std::string& relay,
                                 const std::string& binary);

struct LobbyPhoneProcessArgs {
    int index = 1;
    uint64_t seed = 1;
    std::string relay;
    std::string exchange; ///< the shared folder of the host's screen and session name
    std::string dataDir;
    std::string appVersion;
    double seconds = 60; ///< wall time after which the phone reports and stops by itself
    bool log = false;    ///< the phone's log on stderr
};

/// The hidden child: one phone. Prints "settled" once, then on "report" on stdin (or when its time is
/// up) "session NAME" (the host), "rules kept" or "rules broken", "scan_frame_ms MS" (a joining phone
/// that scanned) and "summary " with its summary object; 0 unless its game could not be made.
int RunLobbyPhoneProcess(const LobbyPhoneProcessArgs& args);

} // namespace dribbix::sim
