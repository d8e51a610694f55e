// Whole matches of bot phones in one process, from the menu back to the menu: the host's clock as each
// phone heard it, the shared hoop on each phone against the host's, the winners every phone decided,
// and a match that repeats for its seed; the same over a slow and lossy link.
#include "apps/sim/MatchBot.h"
#include "apps/sim/MultiplayerMatch.h"
#include "engine/core/Log.h"
#include "tests/round/MatchFolder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

using namespace dribbix::sim;
using roundtest::MatchFolder;
using roundtest::QuietLog;

namespace {

constexpr int ROUND_TIME = 8;
/// Frames a match of two short rounds takes at most (its game time at 60 frames a second).
constexpr int MAX_FRAMES = 60 * 240;

MatchOptions Options(const MatchFolder& folder, uint64_t seed, int rounds) {
    MatchOptions o;
    o.players = 3;
    o.rounds = rounds;
    o.seed = seed;
    o.roundTime = ROUND_TIME;
    o.size = "table";
    o.dataDir = folder.path.string();
    return o;
}

/// Steps the match frame by frame to its end.
std::optional<MatchSummary> PlayWatched(MultiplayerMatch& match) {
    for (int frame = 0; frame < MAX_FRAMES && !match.Finished(); ++frame)
        match.Step();
    EXPECT_TRUE(match.Finished()) << "every phone back in the menu after the last round";
    if (!match.Finished()) return std::nullopt;
    return match.Summary();
}

void ExpectAPlayedMatch(const MatchSummary& s, int rounds) {
    std::vector<int32_t> clock(ROUND_TIME);
    std::iota(clock.rbegin(), clock.rend(), 0);
    ASSERT_EQ(s.rounds.size(), size_t(rounds));
    EXPECT_TRUE(s.winnersAgree);
    EXPECT_EQ(MatchFaults(s, rounds), std::vector<std::string>{});
    for (size_t i = 0; i < s.phones.size(); ++i) {
        SCOPED_TRACE("phone " + std::to_string(i + 1));
        const MatchPhone& p = s.phones[i];
        EXPECT_EQ(p.timeLeftSeen, clock) << "every whole second from the first frame of the clock to 0";
        EXPECT_EQ(p.name, "Phone " + std::to_string(i + 1));
        if (i == 0) {
            EXPECT_EQ(p.anchorErrorCm, 0.0);
        } else {
            EXPECT_LE(p.anchorErrorCm, 1.0);
            EXPECT_LE(p.anchorErrorDeg, 0.5);
            EXPECT_GE(p.resolveAttempts, 1);
        }
        // The XP stored on the phone grew by its scores; it won the rounds whose winners name it.
        EXPECT_EQ(p.xpGained, std::accumulate(p.scores.begin(), p.scores.end(), int64_t(0)));
        int won = 0;
        for (const MatchRound& r : s.rounds)
            won += int(std::count(r.winners[0].begin(), r.winners[0].end(), p.name));
        EXPECT_EQ(p.roundsWon, won);
        EXPECT_TRUE(p.joinToFirstThrowS) << "the bot threw";
        // Every bot scores in every round: the others' balls must not knock the rim off its hinge.
        for (size_t r = 0; r < p.scores.size(); ++r)
            EXPECT_GT(p.scores[r], 0) << "round " << r + 1;
        EXPECT_GT(p.upBytesPerS, 0.0);
        EXPECT_GT(p.downBytesPerS, 0.0);
    }
}

} // namespace

TEST(MatchTest, ThreePhonesPlayTheirRoundsAndAgreeOnTheWinnersAndTheRunRepeatsForItsSeed) {
    QuietLog quiet;
    std::string first;
    for (int run = 0; run < 2; ++run) {
        MatchFolder folder;
        MultiplayerMatch match(Options(folder, 7, 2));
        ASSERT_TRUE(match.ready()) << match.error();
        const auto summary = PlayWatched(match);
        ASSERT_TRUE(summary);
        ExpectAPlayedMatch(*summary, 2);
        MatchSummary same = *summary;
        same.wallMs = 0;
        if (run == 0)
            first = MatchSummaryJson(same);
        else
            EXPECT_EQ(MatchSummaryJson(same), first);
    }
}

TEST(MatchTest, OverASlowLossyLinkEveryPhoneStillDecidesOnTheSameScores) {
    QuietLog quiet;
    MatchFolder folder;
    MatchOptions options = Options(folder, 11, 1);
    options.latencySeconds = 0.08;
    options.lossShare = 0.05;
    MultiplayerMatch match(options);
    ASSERT_TRUE(match.ready()) << match.error();
    const auto summary = PlayWatched(match);
    ASSERT_TRUE(summary);
    ExpectAPlayedMatch(*summary, 1);
}

TEST(MatchTest, AMatchThatRanToItsEndStillFailsForWhatWentWrongOnAnyPhone) {
    auto played = [] {
        MatchSummary s;
        s.rounds = {{{10, 20}, {{"Phone 2"}, {"Phone 2"}}}};
        for (const char* name : {"Phone 1", "Phone 2"}) {
            MatchPhone p;
            p.name = name;
            p.scores = {name[6] == '1' ? 10 : 20};
            p.endedIn = "Menu";
            s.phones.push_back(p);
        }
        return s;
    };
    struct Case {
        const char* name;
        std::function<void(MatchSummary&)> spoil;
        std::string fault; // empty: none
    };
    const std::vector<Case> cases = {
        {"all well", [](MatchSummary&) {}, ""},
        {"winners that differ",
         [](MatchSummary& s) {
             s.rounds[0].winners[1] = {"Phone 1", "Phone 2"};
         },
         "round 1: phone 2 saw the winners Phone 1+Phone 2, phone 1 saw Phone 2"},
        {"a round short", [](MatchSummary& s) { s.phones[1].scores.clear(); },
         "phone 2 played 0 of 1 rounds"},
        {"not in the menu", [](MatchSummary& s) { s.phones[0].endedIn = "LEVEL_CLASSIC"; },
         "phone 1 ended in LEVEL_CLASSIC"},
        {"a lost link", [](MatchSummary& s) { s.phones[1].linkLost = "the relay link was lost"; },
         "phone 2 lost its link: the relay link was lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchSummary s = played();
        c.spoil(s);
        const std::vector<std::string> faults = MatchFaults(s, 1);
        EXPECT_EQ(faults, c.fault.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fault});
    }
}
