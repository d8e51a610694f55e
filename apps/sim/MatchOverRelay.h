#pragma once
// `dribbix sim multiplayer --processes`: every phone of the match a process of its own (this binary's
// hidden `sim match-phone`), each playing in real time with its bot through a relay, as phones meet in
// the world. The host's process puts its screen's picture in a shared folder, which the joining phones'
// cameras look at; the phones share the room (made from the match's seed) and resolve their anchors
// through the relay. Each phone prints its summary when it is back in the menu or stuck; this process
// serves the relay (unless one is named), gathers the summaries and stalls a phone when asked to.
#include "apps/sim/MatchOptions.h"
#include "apps/sim/MatchSummary.h"

#include <optional>
#include <string>

namespace dribbix::sim {

/// A phone frozen (SIGSTOP) for a while, as a phone in a tunnel or sent to the background is.
struct MatchStall {
    int phone = 1;           ///< 1 for the host
    double afterSeconds = 0; ///< wall seconds after the phone's first throw
    double seconds = 10;
};

struct MatchRunResult {
    std::optional<MatchSummary> summary; ///< none when no phone reported
    std::string error;                   ///< what went wrong in the run itself (a phone stuck, gone)
};

/// Runs the match with a process a phone against the relay at relay (ADDR:PORT), or against one this
/// process serves on a free loopback port when relay is empty. binary: this program's path.
MatchRunResult RunMatchOverRelay(const MatchOptions& options, const std::string& relay,
                                 const std::string& binary, const std::optional<MatchStall>& stall);

struct MatchPhoneProcessArgs {
    MatchOptions options; ///< the match's, the same for every phone
    int index = 1;        ///< 1 for the host
    std::string relay;
    std::string exchange; ///< the shared folder of the host's screen
    std::string dataDir;
    bool log = false; ///< the phone's log on stderr
};

/// The hidden child: one phone. Prints "playing" at its first throw, then "hoop X Y Z W QX QY QZ" (its
/// shared hoop in the room, once it plays), "winners [[...], ...]" and "summary {...}" when it is back in
/// the menu or stuck ("stuck STEP" before them); 0 unless its game could not be made.
int RunMatchPhoneProcess(const MatchPhoneProcessArgs& args);

} // namespace dribbix::sim
