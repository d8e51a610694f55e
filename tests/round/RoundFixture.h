#pragma once
// A host and a joining phone in one session, each with the play scene's multiplayer panels built in its
// engine; the host's characters stand for the players. The host's values (its registry, game mode) are
// the process's own; the joining phone's are live only while it runs (In, and its turn of each frame).
// Each phone hears the host's clock and replay events through the game's global event handler.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PhoneContext.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/DetermineWinner.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/multiplayer/MultiPlayerGamePlayPanelScoreBoardController.h"
#include "game/multiplayer/MultiPlayerSuccesspanel.h"
#include "game/multiplayer/MultiplayerNetworking.h"
#include "game/multiplayer/NetworkCallbacks.h"
#include "game/multiplayer/NetworkListeners.h"
#include "game/scenes/PlaySceneParts.h"
#include "tests/net/NetPhones.h"
#include "tests/round/MatchFolder.h"

#include <string>
#include <vector>

namespace roundtest {

using namespace game;
using nettest::Phone;

/// The clock's values as a phone heard them.
struct RoundEvents : GlobalEventListener {
    std::vector<int32_t> timesLeft;
    void OnEvent(const MultiPlayerGamePlay& e) override { timesLeft.push_back(e.TimeLeft()); }
};

struct RoundPhones : QuietLog, nettest::HostAndClient {
    // The game's seams onto each phone's session, as the binary provides them.
    MultiplayerNetworking onHost{host.engine, *host.layer};
    MultiplayerNetworking onClient{client.engine, *client.layer};
    RoundEvents* hostHeard = nullptr;
    RoundEvents* clientHeard = nullptr;

    game::PhoneContext clientContext;

    explicit RoundPhones(platform::net::LinkConditions conditions = {}) : nettest::HostAndClient(conditions) {
        Prepare(host, GameMode::Server, hostHeard);
        In(client, [&] { Prepare(client, GameMode::Client, clientHeard); });
    }
    ~RoundPhones() {
        CharacterObjectRegistry::EraseALL();
        CharacterObjectRegistry::UseNetworkLayer(nullptr);
        GameStateTracker::gameMode = GameMode::Adventure;
    }
    /// Runs fn with the phone's values live.
    template <class Fn> void In(Phone& phone, Fn&& fn) {
        if (&phone == &host) return fn();
        game::PhoneContext::Scope live(clientContext);
        fn();
    }
    void Step() {
        host.engine.Step(nettest::FRAME);
        In(client, [&] { client.engine.Step(nettest::FRAME); });
    }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / nettest::FRAME + 0.5); ++i)
            Step();
    }
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10.0) {
        for (int i = 0; i < int(maxSeconds / nettest::FRAME); ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    /// A player of the host's registry with a name and a score.
    CharacterRecord AddPlayer(const std::string& name, int32_t score = 0, int32_t roundsWon = 0) {
        platform::net::NetworkEntity& e =
            *host.layer->Instantiate(int(EntityTemplates::Character), {}, glm::quat(1, 0, 0, 0));
        CharacterRecord r = CharacterObjectRegistry::CreatePlayer(e.networkId(), e);
        r->userName = name;
        r->score = score;
        r->roundsWon = roundsWon;
        return r;
    }
    void Prepare(Phone& phone, GameMode mode, RoundEvents*& heard) {
        GameStateTracker::gameMode = mode;
        CharacterObjectRegistry::UseNetworkLayer(phone.layer.get());
        AddPlayMultiplayerPanels(phone.engine);
        auto& listeners = phone.engine.CreateObject("RoundEvents");
        listeners.AddComponent<NetworkCallbacks>(); // the game's handler of the round's events
        heard = &listeners.AddComponent<RoundEvents>();
    }
    template <class T> static T& On(Phone& phone) {
        T* found = phone.engine.FindObjectOfType<T>(true);
        EXPECT_TRUE(found);
        return *found;
    }
    static engine::GameObject& Object(Phone& phone, const char* name) {
        engine::GameObject* found = phone.engine.Find(name, true);
        EXPECT_TRUE(found) << name;
        return *found;
    }
};

} // namespace roundtest
