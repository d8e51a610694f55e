// Three phones over a bad mobile network (10 % loss, 100 +- 30 ms latency, duplicates, reordering):
// reliable events arrive once and in order, states converge to the owner's last values, unreliable
// entity events may be lost and nothing waits for them; the same seed gives the same run.
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkListeners.h"
#include "game/multiplayer/NetworkStates.h"
#include "tests/net/NetPhones.h"

#include <gtest/gtest.h>

using namespace nettest;
using namespace game;

namespace {

const LinkConditions MOBILE{.latencySeconds = 0.1,
                            .jitterSeconds = 0.03,
                            .lossShare = 0.1,
                            .duplicateShare = 0.05,
                            .reorderShare = 0.1};

struct ComboCounter : EntityEventListener {
    int combos = 0;
    void OnEvent(const ActivateComboEvent&) override { ++combos; }
};

struct Outcome {
    std::vector<std::vector<std::string>> events; // per phone
    std::vector<int> combos;                      // per client
    std::vector<std::int32_t> scores;             // the first client's score as every phone sees it
    std::vector<glm::vec3> ballPositions;         // the host's ball as every phone sees it
    double lastGlobalArrival = 0;                 // seconds after it was sent, on the slower client
};

Outcome PlayOverMobileNetwork(std::uint64_t seed) {
    NetPhones phones(MOBILE, seed);
    Phone& host = phones.Add();
    Phone& a = phones.Add();
    Phone& b = phones.Add();
    Outcome out;
    if (!phones.Host(host) || !phones.Join(a) || !phones.Join(b)) return out;
    NetworkEntity* ball =
        host.layer->Instantiate(int(EntityTemplates::Classic), glm::vec3(0), glm::quat(1, 0, 0, 0));
    NetworkEntity* character =
        a.layer->Instantiate(int(EntityTemplates::Character), glm::vec3(0), glm::quat(1, 0, 0, 0));
    const NetworkId ballId = ball->networkId(), characterId = character->networkId();
    phones.RunUntil([&] { return a.Entity(ballId) && b.Entity(ballId) && b.Entity(characterId); });
    ComboCounter* counters[] = {&a.Entity(ballId)->gameObject()->AddComponent<ComboCounter>(),
                                &b.Entity(ballId)->gameObject()->AddComponent<ComboCounter>()};

    // Three seconds of play: the clock once per 0.1 s, a smoke from a client now and then, a combo
    // event on every frame, the client's score and the host's ball changing all the time.
    int frame = 0;
    for (int timeLeft = 29; timeLeft >= 0; --timeLeft) {
        auto clock = MultiPlayerGamePlay::Create(*host.layer);
        clock.TimeLeft(timeLeft);
        clock.Send();
        if (timeLeft % 10 == 0) SmokeBonusEvent::Create(*a.layer).Send();
        for (int f = 0; f < 6; ++f, ++frame) {
            if (auto combo = ActivateComboEvent::Create(*host.layer, ball)) {
                combo.ComboCount(frame);
                combo.Send();
            }
            Character::Of(character)->Score(frame * 7);
            BallState::Of(ball)->BallTransform({glm::vec3(0.01f * frame, 1, 0), glm::quat(1, 0, 0, 0)});
            phones.Step();
        }
    }
    auto last = MultiPlayerGamePlay::Create(*host.layer);
    last.TimeLeft(-1);
    last.Send();
    double waited = 0;
    phones.RunUntil([&] { return (waited += FRAME, b.heard->events.size() == 34); }, 5.0);
    out.lastGlobalArrival = waited;
    phones.Run(2.0);

    for (size_t i = 0; i < phones.size(); ++i) {
        out.events.push_back(phones[i].heard->events);
        out.scores.push_back(Character::Of(phones[i].Entity(characterId))->Score());
        out.ballPositions.push_back(BallState::Of(phones[i].Entity(ballId))->BallTransform().position);
    }
    for (ComboCounter* c : counters)
        out.combos.push_back(c->combos);
    return out;
}

} // namespace

TEST(LossyNetworkTest, ReliableEventsArriveOnceInOrderStatesConvergeAndLostEntityEventsHoldNothingUp) {
    const Outcome run = PlayOverMobileNetwork(11);
    ASSERT_EQ(run.events.size(), 3u);

    // Everyone, the senders included, hears every clock and smoke once and in send order.
    std::vector<std::string> expected;
    for (int timeLeft = 29; timeLeft >= 0; --timeLeft) {
        expected.push_back("[MultiPlayerGamePlay TimeLeft=" + std::to_string(timeLeft) + "]");
        if (timeLeft % 10 == 0) expected.push_back("[SmokeBonusEvent]");
    }
    expected.push_back("[MultiPlayerGamePlay TimeLeft=-1]");
    auto clocks = [](std::vector<std::string> events) {
        std::erase_if(events, [](const std::string& e) { return e == "[SmokeBonusEvent]"; });
        return events;
    };
    for (size_t phone = 0; phone < 3; ++phone) {
        SCOPED_TRACE(phone);
        EXPECT_EQ(clocks(run.events[phone]), clocks(expected));
        EXPECT_EQ(std::count(run.events[phone].begin(), run.events[phone].end(), "[SmokeBonusEvent]"), 3);
    }

    // The owner's last values everywhere.
    for (size_t phone = 0; phone < 3; ++phone) {
        SCOPED_TRACE(phone);
        EXPECT_EQ(run.scores[phone], 179 * 7);
        EXPECT_NEAR(run.ballPositions[phone].x, 1.79f, 1e-6f);
    }
    // Some of the 180 combo events were lost on the way and nothing resent them; the clock that
    // followed them came in one latency later, not held up.
    for (int combos : run.combos) {
        EXPECT_LT(combos, 180);
        EXPECT_GT(combos, 120);
    }
    EXPECT_LT(run.lastGlobalArrival, 0.5);
}

TEST(LossyNetworkTest, TheSameSeedGivesTheSameRun) {
    const Outcome first = PlayOverMobileNetwork(5), second = PlayOverMobileNetwork(5);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.combos, second.combos);
}
