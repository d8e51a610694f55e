// The shared anchor's alignment over seeded matches: in each, a host and two joining phones go through
// the lobby into the play scene, the host places and shares the hoop and the others resolve it; the
// figure is how far each joining phone's hoop stands from the host's in the room (centimetres and
// degrees), median and worst over all phones of all matches, with the resolves each took. Not a
// timing: a run of its own, bounded by its match count and each match's game-time limits.
//
//   dribbix_anchor_alignment [--matches N] [--players P] [--seed S] [--latency MS] [--loss SHARE]
#include "engine/core/Log.h"
#include "tests/anchor/AnchorMatch.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shared anchor alignment over seeded matches"};
    int matches = 20, players = 3;
    uint64_t seed = 1;
    app.add_option("--matches", matches, "matches to play")->check(CLI::Range(1, 1000));
    app.add_option("--players", players, "phones per match, the host included")->check(CLI::Range(2, 4));
    app.add_option("--seed", seed, "seed of the first match; the others follow it");
    double latencyMs = 0, loss = 0;
    app.add_option("--latency", latencyMs, "one-way latency of the phones' links, ms")
        ->check(CLI::Range(0.0, 1000.0));
    app.add_option("--loss", loss, "share of unreliable datagrams lost")->check(CLI::Range(0.0, 0.5));
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetStderr(false);
    std::vector<double> cm, deg, attempts;
    int failed = 0;
    for (int m = 0; m < matches; ++m) {
        anchortest::AnchorMatch match(players, seed + uint64_t(m),
                                      {.latencySeconds = latencyMs / 1000.0, .lossShare = loss});
        if (!match.Start(players - 1) || !match.ShareAnchor()) {
            std::printf("seed %llu: not shared (%s)\n", static_cast<unsigned long long>(seed + uint64_t(m)),
                        match.error().empty() ? "time ran out" : match.error().c_str());
            ++failed;
            continue;
        }
        for (int phone = 1; phone < players; ++phone) {
            const auto a = match.Alignment(phone);
            cm.push_back(a.errorCm);
            deg.push_back(a.errorDeg);
            attempts.push_back(match.phones[phone].In(
                [&] { return dribbix::sim::ResolveAttempts(match.phones[phone].engine()); }));
        }
    }
    engine::Log::SetStderr(true);
    if (cm.empty()) return 1;
    std::printf("matches %d (%d not shared), joining phones %zu\n", matches, failed, cm.size());
    std::printf("anchor_error_cm   median %.3f  worst %.3f\n", Median(cm),
                *std::max_element(cm.begin(), cm.end()));
    std::printf("anchor_error_deg  median %.3f  worst %.3f\n", Median(deg),
                *std::max_element(deg.begin(), deg.end()));
    std::printf("resolve_attempts  median %.1f  worst %.0f\n", Median(attempts),
                *std::max_element(attempts.begin(), attempts.end()));
    return failed == 0 ? 0 : 1;
}
