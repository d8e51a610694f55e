// The game's schema on a running session: clamps, change detection, callbacks, quantisation on the
// wire, smoothing with its snap distance, the fixed numbers, keys, names and texts, and the errors.
#include "engine/core/Log.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkScenes.h"
#include "game/multiplayer/NetworkStates.h"
#include "tests/net/NetPhones.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace nettest;
using namespace game;

namespace {

// The phone passed in creates the entity and so owns it, which is what lets the tests write its
// state through the typed setters. The rotation is the identity, since glm's quaternion
// constructor takes w first. No frame runs here, so other phones have no copy until the phones are
// stepped.
NetworkEntity* Make(Phone& phone, EntityTemplates tpl, glm::vec3 at = glm::vec3(0.0f)) {
    return phone.layer->Instantiate(int(tpl), at, glm::quat(1, 0, 0, 0));
}

} // namespace

// The clamp sits in the setter: each value is read back on the owner before any frame has run. The
// second half then checks that the clamped values are what the client receives.
TEST(SchemaTest, NarrowIntegersClampAndWideOnesKeepEveryValue) {
    HostAndClient s;
    auto character = Character::Of(Make(s.host, EntityTemplates::Character));
    auto ball = BallState::Of(Make(s.host, EntityTemplates::Classic));
    auto bonus = BonusState::Of(Make(s.host, EntityTemplates::Bonus));
    ASSERT_TRUE(character && ball && bonus);
    // The closures capture the test's local handles by reference, so the cases must not outlive
    // them. One table can then cover properties on three different states.
    struct Case {
        const char* property;
        std::function<void(int)> set;
        std::function<int()> get;
        int in, out;
    };
    // Order matters, because the last write to a property is what replicates. Score ends on -5 and
    // RoundsWon on 255, and the checks on the client's copy below expect just those. Moving the
    // INT_MIN row after the -5 row would break them.
    const std::vector<Case> cases{
        {"ComboCount", [&](int v) { ball->ComboCount(v); }, [&] { return ball->ComboCount(); }, 300, 255},
        {"ComboCount", [&](int v) { ball->ComboCount(v); }, [&] { return ball->ComboCount(); }, -5, 0},
        {"id", [&](int v) { bonus->id(v); }, [&] { return bonus->id(); }, 300, 255},
        {"id", [&](int v) { bonus->id(v); }, [&] { return bonus->id(); }, -5, 0},
        {"Level", [&](int v) { character->Level(v); }, [&] { return character->Level(); }, 300, 255},
        {"RoundsWon", [&](int v) { character->RoundsWon(v); }, [&] { return character->RoundsWon(); }, -5, 0},
        {"RoundsWon", [&](int v) { character->RoundsWon(v); }, [&] { return character->RoundsWon(); }, 300,
         255},
        {"Score", [&](int v) { character->Score(v); }, [&] { return character->Score(); }, INT_MIN, INT_MIN},
        {"Score", [&](int v) { character->Score(v); }, [&] { return character->Score(); }, -5, -5},
        {"HighScore", [&](int v) { character->HighScore(v); }, [&] { return character->HighScore(); },
         INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.in));
        c.set(c.in);
        EXPECT_EQ(c.get(), c.out);
    }
    // And so they arrive.
    auto remote = Character::Of(s.OnClient(&character->entity()));
    // HighScore is the last property written, so it is the one waited for. All the writes were
    // made before the first frame, and the other two are read without a wait of their own.
    ASSERT_TRUE(s.phones.RunUntil([&] { return remote->HighScore() == INT_MAX; }));
    EXPECT_EQ(remote->Score(), -5);
    EXPECT_EQ(remote->RoundsWon(), 255);

    auto scale = ScaleScene::Create(*s.host.layer);
    // SceneSize has an upper limit of 4, so 7 reads back as 4. This event and the next are only
    // filled and read, never sent.
    scale.SceneSize(7);
    EXPECT_EQ(scale.SceneSize(), 4);
    auto time = MultiPlayerGamePlay::Create(*s.host.layer);
    time.TimeLeft(INT_MIN);
    EXPECT_EQ(time.TimeLeft(), INT_MIN);
}

// Callbacks are deferred: a setter only marks the change, and the listeners run as the phones are
// stepped. The counters tell an owner's callback from a receiver's, and the traffic counter shows
// whether a write cost anything on the wire.
TEST(SchemaTest, CallbacksRunAfterTheStepOnEveryPhoneAndOnlyForRealChanges) {
    HostAndClient s;
    NetworkEntity* own = Make(s.host, EntityTemplates::Character);
    NetworkEntity* remote = s.OnClient(own);
    ASSERT_TRUE(remote);
    int onHost = 0, onClient = 0;
    // Set first, registered after, in the same step: the callback still hears the change, once.
    Character::Of(own)->Name("Ada");
    own->AddCallback(Character::Property::Name, [&] { ++onHost; });
    remote->AddCallback(Character::Property::Name, [&] { ++onClient; });
    EXPECT_EQ(onHost, 0); // not inside the setter
    // The client can only count the change after it has crossed the relay. By then the host has
    // been through its own step, so its count can be checked right after without more frames.
    ASSERT_TRUE(s.phones.RunUntil([&] { return onClient == 1; }));
    EXPECT_EQ(onHost, 1);
    EXPECT_EQ(Character::Of(remote)->Name(), "Ada");

    // The same value again: nothing travels and no callback runs.
    const std::uint64_t bits = s.host.layer->stats().stateBitsSent;
    // The setter runs with a value equal to the stored one. Comparing the sent bits after a full
    // second, 60 frames, also catches an update that would be sent late rather than on the next
    // frame.
    Character::Of(own)->Name("Ada");
    s.phones.Run(1.0);
    EXPECT_EQ(onHost, 1);
    EXPECT_EQ(onClient, 1);
    EXPECT_EQ(s.host.layer->stats().stateBitsSent, bits);

    // Callbacks are registered by property name, and a name the state does not have is refused
    // with false.
    EXPECT_FALSE(own->AddCallback("Nickname", [] {}));
    engine::LogCapture log;
    // This goes by property index with a raw value instead of through a typed setter. The
    // ownership check still applies on the client's copy: the call returns false and logs one
    // error.
    EXPECT_FALSE(remote->SetProperty(0, std::string("Mallory"))); // only the owner writes
    EXPECT_EQ(log.Count("belongs to another phone"), 1);
}

// Two ball templates share one state type, so detaching the first and creating the second
// exercises reuse. Neither the old value nor the old callback may carry over.
TEST(SchemaTest, AStateTakenAgainFromItsPoolStartsFresh) {
    HostAndClient s;
    NetworkEntity* first = Make(s.host, EntityTemplates::Classic);
    int calls = 0;
    first->AddCallback(BallState::Property::ComboCount, [&] { ++calls; });
    BallState::Of(first)->ComboCount(5);
    // Callbacks wait for the step, so this frame is what brings the count to 1. Detaching before
    // it would leave nothing to compare the final count with.
    s.phones.Step();
    s.host.layer->Detach(*first);
    s.phones.Step();
    NetworkEntity* second = Make(s.host, EntityTemplates::Fury); // another ball, the same state
    EXPECT_EQ(second->templateId(), int(EntityTemplates::Fury));
    // A reused state that was not reset would still show the 5 written for the first ball.
    EXPECT_EQ(BallState::Of(second)->ComboCount(), 0);
    // 2 differs from the fresh value 0, so it is a real change. A callback left over from the
    // first ball would fire on the next step and bring the count to 2.
    BallState::Of(second)->ComboCount(2);
    s.phones.Step();
    EXPECT_EQ(calls, 1); // the first ball's callback went with it
    EXPECT_TRUE(second->IsAttached());
}

// Three templates cover three precisions: a position cut to steps, a rotation cut to steps beside
// an exact position, and a pose sent in full. All are written before the first frame.
TEST(SchemaTest, QuantisedPosesArriveCutToTheirStepsAndFullPrecisionOnesUnchanged) {
    HostAndClient s;
    NetworkEntity* self = Make(s.host, EntityTemplates::Self);
    NetworkEntity* ball = Make(s.host, EntityTemplates::Classic);
    NetworkEntity* anchor = Make(s.host, EntityTemplates::CloudAnchor);
    const glm::quat turned = glm::normalize(glm::quat(0.9f, 0.3f, -0.257f, 0.1f));
    const PoseValue anchorPose{{1.23456789f, -0.5f, 3.14159f}, turned};
    SelfState::Of(self)->Transform({{12.345f, -3.21f, 0.0f}, glm::quat(1, 0, 0, 0)});
    BallState::Of(ball)->BallTransform({{0.123456f, 1.0f, 2.0f}, turned});
    AnchorState::Of(anchor)->AnchorTransform(anchorPose);
    auto remoteSelf = SelfState::Of(s.OnClient(self));
    auto remoteBall = BallState::Of(s.OnClient(ball));
    auto remoteAnchor = AnchorState::Of(s.OnClient(anchor));
    // This waits for the Self entity's position only. The extra half second after it gives the
    // ball and the anchor time to arrive too.
    ASSERT_TRUE(s.phones.RunUntil([&] { return remoteSelf->Transform().position.x > 12.0f; }));
    s.phones.Run(0.5);

    // trunc(1036.345 * 100) = 103634, read back as 1036.34 - 1024.
    EXPECT_NEAR(remoteSelf->Transform().position.x, 12.34f, 1e-4f);
    EXPECT_NEAR(remoteSelf->Transform().position.y, -3.21f, 1e-4f); // a value on its step stays there
    // Each rotation component cut to a multiple of 0.01 above -1; the ball's position is exact.
    const glm::quat r = remoteBall->BallTransform().rotation;
    // Components are cut, not rounded. The y component is about -0.2601 after normalising: plus 1
    // and times 100 gives 73.99, cut to 73, which reads back as -0.27. Rounding would have given
    // -0.26 and failed here.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float sent = turned[i];
        EXPECT_NEAR(r[i], std::floor((sent + 1.0f) * 100.0f) / 100.0f - 1.0f, 1e-5f);
    }
    EXPECT_EQ(remoteBall->BallTransform().position, glm::vec3(0.123456f, 1.0f, 2.0f));
    // Compared with plain equality and no tolerance, because this pose must come through bit for
    // bit in value.
    EXPECT_EQ(remoteAnchor->AnchorTransform(), anchorPose);
}

TEST(SchemaTest, TextsTravelCutToTheirLimitsAsAsciiAndAStateOverItsPacketBudgetArrivesWhole) {
    HostAndClient s;
    auto character = Character::Of(Make(s.host, EntityTemplates::Character));
    auto anchor = AnchorState::Of(Make(s.host, EntityTemplates::CloudAnchor));
    // Two 64-byte texts take more than one packet's 512 bits; a 128-byte anchor id alone does too.
    character->Name(std::string(70, 'n'));
    // The limit is 64 bytes, so this text fits exactly, while the name's 70 and the anchor id's
    // 130 characters are over theirs and lose the end.
    character->Version(std::string(64, 'v'));
    character->Score(3);
    anchor->AnchorCloudid(std::string(130, 'c'));
    // The cut is made in the setter, so the owner reads the same shortened text that the others
    // will receive.
    EXPECT_EQ(character->Name(), std::string(64, 'n'));
    EXPECT_EQ(anchor->AnchorCloudid(), std::string(128, 'c'));
    auto remote = Character::Of(s.OnClient(&character->entity()));
    auto remoteAnchor = AnchorState::Of(s.OnClient(&anchor->entity()));
    ASSERT_TRUE(s.phones.RunUntil([&] {
        return remote->Version() == std::string(64, 'v') && remoteAnchor->AnchorCloudid().size() == 128;
    }));
    EXPECT_EQ(remote->Name(), std::string(64, 'n'));
    EXPECT_EQ(remote->Score(), 3);

    character->Name("Zoë"); // bytes outside ASCII become '?'
    // The ë is two bytes in UTF-8 and each byte is replaced on its own, so three letters become
    // four characters.
    EXPECT_EQ(character->Name(), "Zo??");
    ASSERT_TRUE(s.phones.RunUntil([&] { return remote->Name() == "Zo??"; }));
}

// Two values are watched on the receiver: the state's property, which takes the new position on
// arrival, and the object's transform, which follows it either gradually or at once depending on
// the distance.
TEST(SchemaTest, AReceivedPoseBlendsOverATickAndAJumpBeyondTheSnapDistanceShowsAtOnce) {
    HostAndClient s;
    NetworkEntity* ball = Make(s.host, EntityTemplates::Classic);
    NetworkEntity* remote = s.OnClient(ball);
    ASSERT_TRUE(remote);
    // Both sides need the binding. On the owner the object's transform feeds the property, so the
    // test just moves the object; on the receiver the property drives the object's transform.
    ASSERT_TRUE(ball->BindTransform(BallState::Property::BallTransform, *ball->gameObject()));
    ASSERT_TRUE(remote->BindTransform(BallState::Property::BallTransform, *remote->gameObject()));
    engine::Transform& shown = remote->gameObject()->transform();
    // Exact float comparison works because the ball's position is not quantised. The wait checks
    // after each frame and stops on the one where the property changes, so the transform can be
    // inspected before any further blending.
    auto arrived = [&](float x) {
        return s.phones.RunUntil([&] { return BallState::Of(remote)->BallTransform().position.x == x; });
    };

    ball->gameObject()->transform().localPosition = glm::vec3(2, 0, 0); // within the snap distance of 10
    ASSERT_TRUE(arrived(2.0f));
    EXPECT_LT(shown.localPosition.x, 2.0f); // sliding there
    // Six frames, enough for the slide to finish.
    s.phones.Run(0.1);
    EXPECT_FLOAT_EQ(shown.localPosition.x, 2.0f);

    ball->gameObject()->transform().localPosition = glm::vec3(14, 0, 0); // 12 away
    ASSERT_TRUE(arrived(14.0f));
    // No frame runs between the arrival and this check, so a blend would still show a value
    // between 2 and 14.
    EXPECT_FLOAT_EQ(shown.localPosition.x, 14.0f);
}

// A refused Create returns an event that tests false, and the reason is only found in the log.
// That is why each group of refusals is followed by a check on the captured text.
TEST(SchemaTest, ServerOnlyEventsAndEntityEventsWithoutAnAttachedEntityAreRefusedWithTheLayersErrors) {
    HostAndClient s;
    engine::LogCapture log;
    EXPECT_FALSE(SetColor::Create(*s.client.layer));
    EXPECT_FALSE(ScaleScene::Create(*s.client.layer));
    EXPECT_FALSE(MultiPlayerGamePlay::Create(*s.client.layer));
    EXPECT_FALSE(ActivateMultiplayerGamePanel::Create(*s.client.layer));
    EXPECT_EQ(log.Count("You are not the server of, you can not raise this event"), 4);

    EXPECT_FALSE(ActivateComboEvent::Create(*s.host.layer, nullptr));
    EXPECT_EQ(log.Count("entity"), 1);
    NetworkEntity* ball = Make(s.host, EntityTemplates::Classic);
    s.host.layer->Detach(*ball); // the object lives until the end of the frame
    // The pointer is still good only because no frame has run since the detach. A step in between
    // would leave it dangling.
    EXPECT_FALSE(ActivateComboEvent::Create(*s.host.layer, ball));
    EXPECT_TRUE(log.Contains("You can not raise events on entities which are not attached"));
    EXPECT_FALSE(FlashColorEvent::Create(*s.host.layer)); // a form its type does not allow

    // A client's MultiplayerResetGame never leaves it: only the host starts rounds.
    auto reset = MultiplayerResetGame::Create(*s.client.layer);
    // Unlike the four events above, this one can be created on a client. The refusal therefore
    // shows only in what is heard: after a second neither phone has the event, the sender
    // included.
    ASSERT_TRUE(reset);
    reset.Send();
    s.phones.Run(1.0);
    EXPECT_TRUE(s.host.heard->events.empty());
    EXPECT_TRUE(s.client.heard->events.empty());
}

TEST(SchemaTest, TypeNumbersKeysNamesAndTextFormsAreTheProtocols) {
    const platform::net::SchemaDesc& schema = NetworkSchema();
    EXPECT_EQ(schema.State(Character::TYPE)->key, (TypeKey{0x35, 0xeb, 0xef, 0x7f, 0x56, 0xb0, 0x66, 0x4c,
                                                           0xa3, 0x56, 0x85, 0x2e, 0x23, 0xcf, 0x4a, 0xd6}));
    EXPECT_EQ(schema.State(BallState::TYPE)->key, (TypeKey{0x3e, 0xcf, 0x1f, 0x40, 0x54, 0x65, 0x92, 0x4e,
                                                           0x8d, 0x66, 0x46, 0xfb, 0xeb, 0x90, 0x00, 0x1d}));
    EXPECT_EQ(schema.Event(SetColor::TYPE)->key, (TypeKey{0x37, 0x24, 0x05, 0xce, 0x7c, 0x21, 0xd6, 0x4f,
                                                          0xab, 0x95, 0x74, 0x5b, 0x7c, 0x0f, 0xab, 0x89}));
    // Sets drop duplicates, so comparing their sizes with the number of types proves that no two
    // types share a key or a number.
    std::set<TypeKey> keys;
    std::set<int> numbers;
    for (const auto& t : schema.states)
        keys.insert(t.key), numbers.insert(t.typeNumber);
    for (const auto& t : schema.events)
        keys.insert(t.key), numbers.insert(t.typeNumber);
    // Types that are not in use still occupy their numbers, so they count here, but they add no
    // key.
    for (const auto& t : UNUSED_TYPES)
        numbers.insert(t.number);
    EXPECT_EQ(keys.size(), schema.states.size() + schema.events.size());
    // The protocol's 53 numbers, then the game's own final score.
    EXPECT_EQ(numbers.size(), 54u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), FinalScore::TYPE);

    const std::vector<std::pair<std::string, std::string>> names{
        {Character::NAME, "Character"},
        {Character::Property::RoundsWon, "RoundsWon"},
        {AnchorState::NAME, "AnchorState"},
        {SmokeBonusEvent::NAME, "SmokeBonusEvent"},
        {NetworkPath("WeaponSlot", "Ammo"), "WeaponSlot.Ammo"},
        {NetworkPath("a", "b", "c"), "a.b.c"}};
    for (const auto& [name, expected] : names)
        EXPECT_EQ(name, expected);

    HostAndClient s;
    // These events are filled only to be printed; none is sent. The host creates them because
    // server-only types would be refused on the client.
    auto color = SetColor::Create(*s.host.layer);
    color.CharacterColor({1, 0, 0, 1});
    color.clientid(42);
    auto scale = ScaleScene::Create(*s.host.layer);
    scale.SceneSize(2);
    auto time = MultiPlayerGamePlay::Create(*s.host.layer);
    time.TimeLeft(-3);
    auto resolved = AnchorResolved::Create(*s.host.layer);
    resolved.clientid(7);
    // Colour channels print with three decimals, and properties follow the type name as name=value
    // pairs. An event without properties prints its name alone, as the last check shows.
    EXPECT_EQ(color.ToString(), "[SetColor CharacterColor=RGBA(1.000, 0.000, 0.000, 1.000) clientid=42]");
    EXPECT_EQ(scale.ToString(), "[ScaleScene SceneSize=2]");
    EXPECT_EQ(time.ToString(), "[MultiPlayerGamePlay TimeLeft=-3]");
    EXPECT_EQ(resolved.ToString(), "[AnchorResolved clientid=7]");
    EXPECT_EQ(ActivateMultiplayerGamePanel::Create(*s.host.layer).ToString(),
              "[ActivateMultiplayerGamePanel]");
}

TEST(SchemaTest, TemplatesAndNetworkScenesAreLookedUpBothWays) {
    const std::vector<std::pair<int, std::string>> templates{{1, "Classic"},
                                                             {6, "Toxic"},
                                                             {7, "BeachTorvelRoot"},
                                                             {11, "ClassicRoot"},
                                                             {21, "WinterSeniorRoot"},
                                                             {22, "Character"},
                                                             {23, "CloudAnchor"},
                                                             {24, "Bonus"},
                                                             {25, "Self"}};
    for (const auto& [id, name] : templates) {
        EXPECT_EQ(EntityTemplateName(id), name);
        // The lookup back goes by the template's name alone, as the rest of it is left empty here.
        EXPECT_EQ(EntityTemplateIdOf(engine::Template{name, {}}), id);
    }
    // 26 is one past the highest id in the table. An unknown id gives an empty name, and an
    // unknown template gives a result that tests false.
    EXPECT_EQ(EntityTemplateName(26), "");
    EXPECT_FALSE(EntityTemplateIdOf(engine::Template{"Smoke", {}}));

    const std::vector<std::pair<std::string, int>> scenes{
        {"Intro", 0}, {"Menu", 1}, {"LEVEL_CLASSIC", 2}, {"Lobby", 4}, {"Leaderboard", -1}};
    for (const auto& [name, index] : scenes) {
        EXPECT_EQ(NetworkScenes::IndexOf(name), index);
        // -1 means that the scene has no network index, so there is no way back to its name to
        // check.
        if (index >= 0) {
            EXPECT_EQ(NetworkScenes::NameOf(index), name);
        }
    }
    // 3 is a gap between LEVEL_CLASSIC at 2 and Lobby at 4, and 5 lies past the Lobby. Both give
    // an empty name instead of a neighbour's.
    EXPECT_EQ(NetworkScenes::NameOf(3), "");
    EXPECT_EQ(NetworkScenes::NameOf(5), "");
}
