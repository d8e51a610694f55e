// The winners of a round are decided from each player's final score, which every phone sends reliably
// when the time-out reaches it: not from replicated scores that loss holds back, and only once every
// player present at the time-out has sent it or left. No phone sends the final score of another's player.
#include "game/multiplayer/NetworkStates.h"
#include "game/shot/Player.h"
#include "tests/round/RoundFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace roundtest;
using platform::net::NetworkEntity;

namespace {

const glm::quat IDENTITY(1, 0, 0, 0);

/// Host and guest, each with its own player in both registries.
struct FinalScorePhones : RoundPhones {
    explicit FinalScorePhones(double unreliableLoss) : RoundPhones({.lossShare = unreliableLoss}) {
        NetworkEntity& hostCharacter =
            *host.layer->Instantiate(int(EntityTemplates::Character), {}, IDENTITY);
        hostRecord = CharacterObjectRegistry::CreatePlayer(hostCharacter.networkId(), hostCharacter);
        hostRecord->userName = "Host";
        NetworkEntity* guestCharacter = nullptr;
        In(client, [&] {
            guestPlayer = &client.engine.CreateObject("Player").AddComponent<Player>();
            guestCharacter = client.layer->Instantiate(int(EntityTemplates::Character), {}, IDENTITY);
            guestRecord = CharacterObjectRegistry::CreatePlayer(guestCharacter->networkId(), *guestCharacter);
            guestRecord->userName = "Guest";
        });
        // Creations travel reliably, whatever the loss.
        EXPECT_TRUE(RunUntil([&] {
            return host.Entity(guestCharacter->networkId()) && client.Entity(hostCharacter.networkId());
        }));
        auto guestOnHost = CharacterObjectRegistry::CreatePlayer(guestCharacter->networkId(),
                                                                 *host.Entity(guestCharacter->networkId()));
        guestOnHost->userName = "Guest";
        In(client, [&] {
            auto hostOnGuest = CharacterObjectRegistry::CreatePlayer(
                hostCharacter.networkId(), *client.Entity(hostCharacter.networkId()));
            hostOnGuest->userName = "Host";
        });
    }

    CharacterRecord hostRecord, guestRecord;
    Player& hostPlayer = host.engine.CreateObject("Player").AddComponent<Player>();
    Player* guestPlayer = nullptr;
    MultiPlayerGamePlayController& hostRound = On<MultiPlayerGamePlayController>(host);
    MultiPlayerGamePlayController& guestRound = On<MultiPlayerGamePlayController>(client);

    /// Starts a round of the given length on both phones; there is no countdown to wait for.
    void Start(int32_t totalTime) {
        hostRound.totalTime = totalTime;
        Object(host, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true);
        In(client, [&] { Object(client, MULTI_PLAYER_GAME_PLAY_PANEL).SetActive(true); });
        Step();
        for (Player* p : {&hostPlayer, guestPlayer}) {
            p->isPlayerSetupComplete = true;
            p->isPaused = false;
        }
    }
    /// The names of the winners the phone decided in its last round, sorted.
    std::vector<std::string> Winners(MultiPlayerGamePlayController& round) {
        std::vector<std::string> names;
        if (!round.winnersByRound.empty())
            for (const CharacterRecord& r : round.winnersByRound.back())
                names.push_back(r->userName);
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Decided() { return !hostRound.winnersByRound.empty() && !guestRound.winnersByRound.empty(); }
};

} // namespace

TEST(FinalScoreTest, EveryPhoneDecidesOnTheFinalScoresWhateverTheReplicatedOnesStillSay) {
    struct Case {
        const char* name;
        double loss;   // of the unreliable traffic, which carries the replicated scores
        float guestAt; // the guest's distance from the rim at its basket (x 5 points)
        std::vector<std::string> winners;
    };
    const std::vector<Case> cases = {
        {"a clean link", 0.0, 6.0f, {"Guest"}},
        // Not one replicated score arrives: the host's copy of the guest's stays 0.
        {"every score update lost", 1.0, 6.0f, {"Guest"}},
        {"a tie under loss", 1.0, 2.0f, {"Guest", "Host"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinalScorePhones s(c.loss);
        s.Start(2);
        s.hostPlayer.distanceFromRim = 2.0f;
        s.hostRound.IncrementScore(5.0f);
        s.In(s.client, [&] {
            s.guestPlayer->distanceFromRim = c.guestAt;
            s.guestRound.IncrementScore(5.0f);
        });
        ASSERT_TRUE(s.RunUntil([&] { return s.Decided(); }, 6.0));
        EXPECT_EQ(s.Winners(s.hostRound), c.winners);
        EXPECT_EQ(s.Winners(s.guestRound), c.winners);
        const CharacterRecord guestOnHost =
            CharacterObjectRegistry::GetCharacterViaEntityNetworkId(s.guestRecord->netid);
        ASSERT_TRUE(guestOnHost);
        EXPECT_EQ(guestOnHost->score, int32_t(c.guestAt * 5.0f)) << "the results show the final score";
    }
}

TEST(FinalScoreTest, APhoneWaitsForThePlayersPresentAtTheTimeOutUntilTheyLeaveOrTheWaitIsOver) {
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "the silent player leaves" : "the silent player stays");
        FinalScorePhones s(0.0);
        // A player whose phone never sends its final score (frozen, or its link down).
        const CharacterRecord silent = s.AddPlayer("Silent", 50);
        CharacterObjectRegistry::state.myCharacterId = s.hostRecord->netid; // the host plays as Host
        s.Start(1);
        ASSERT_TRUE(s.RunUntil([&] { return s.hostRound.isRoundOver(); }, 3.0));
        s.Run(3.0);
        EXPECT_TRUE(s.hostRound.awaitingFinalScores());
        EXPECT_TRUE(s.hostRound.winnersByRound.empty()) << "not decided while a present player's is missing";
        engine::LogCapture log;
        if (leaves) {
            CharacterObjectRegistry::RemoveCharacter(silent->netid); // as its entity's detach does
            s.Step();
            EXPECT_FALSE(s.hostRound.awaitingFinalScores());
            EXPECT_EQ(s.Winners(s.hostRound), (std::vector<std::string>{"Guest", "Host"}))
                << "one who left without a final score is out of the round";
        } else {
            ASSERT_TRUE(s.RunUntil([&] { return !s.hostRound.awaitingFinalScores(); },
                                   MultiPlayerGamePlayController::FINAL_SCORE_WAIT_TIME));
            EXPECT_GT(log.Count("No final score from Silent"), 0);
            EXPECT_EQ(s.Winners(s.hostRound), (std::vector<std::string>{"Silent"}))
                << "on its last score heard";
        }
    }
}

TEST(FinalScoreTest, TheHostDropsAFinalScoreThatNamesAnotherPhonesPlayer) {
    FinalScorePhones s(0.0);
    s.Start(1);
    const auto notOwnerBefore = s.host.layer->stats().notOwner;
    s.In(s.client, [&] {
        auto forged = FinalScore::Create(*s.client.layer);
        forged.clientid(s.hostRecord->netid);
        forged.Score(-1000);
        forged.Send();
    });
    ASSERT_TRUE(s.RunUntil([&] { return s.Decided(); }, 6.0));
    EXPECT_EQ(s.host.layer->stats().notOwner, notOwnerBefore + 1);
    EXPECT_EQ(s.Winners(s.hostRound), (std::vector<std::string>{"Guest", "Host"}));
    EXPECT_EQ(s.hostRecord->score, 0) << "the host's own final score stands";
}
