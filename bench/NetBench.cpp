// Network traffic per tick per phone: what one phone sends to another for an idle character, one ball
// in flight and a moving self object, at the layer's default tick rate. The loop body is ten seconds
// of play between a host and one client on the in-memory relay (no loss); the counters are the figures.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkSchema.h"
#include "game/multiplayer/NetworkStates.h"
#include "platform/desktop/net/MemoryHub.h"
#include "platform/desktop/net/SessionLayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace platform::net;
using game::EntityTemplates;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr double SECONDS = 10.0;

struct BenchPhone {
    engine::Engine engine{1};
    std::unique_ptr<SessionLayer> layer;
    explicit BenchPhone(MemoryHub& hub) {
        layer = std::make_unique<SessionLayer>(
            engine, [&hub] { return hub.CreateTransport(); }, game::NetworkSchema(),
            [this](TemplateId id, const glm::vec3& p, const glm::quat& r) {
                return &engine.Instantiate(
                    engine::Template{std::string(game::EntityTemplateName(id)), [](engine::GameObject&) {}},
                    p, r);
            });
    }
};

struct Session {
    MemoryHub hub{1};
    BenchPhone host{hub}, client{hub};
    void Step() {
        host.engine.Step(FRAME);
        client.engine.Step(FRAME);
    }
    Session() {
        engine::Log::SetStderr(false);
        host.layer->StartServer();
        for (int i = 0; i < 10; ++i)
            Step();
        host.layer->SetServerSessionName("bench");
        client.layer->StartClient();
        client.layer->SearchSession("bench");
        for (int i = 0; i < 120 && client.layer->SessionList().empty(); ++i)
            Step();
        client.layer->Connect(client.layer->SessionList().front());
        for (int i = 0; i < 120 && !client.layer->IsConnected(); ++i)
            Step();
    }
};

// Runs SECONDS of play with the host moving its entity each frame by `move`; reports the host's bits.
template <class Move> void TrafficOf(benchmark::State& state, EntityTemplates kind, Move move) {
    double stateBits = 0, wireBits = 0, ticks = 0;
    for (auto _ : state) {
        Session s;
        NetworkEntity* entity =
            s.host.layer->Instantiate(int(kind), glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
        if (kind == EntityTemplates::Character) {
            auto c = game::Character::Of(entity);
            c->Name("Player");
            c->Version("1.4.2");
            c->IsServer(true);
        }
        for (const PropertyDesc& p : entity->stateDesc().properties)
            if (p.kind == PropertyKind::Transform) entity->BindTransform(p.name, *entity->gameObject());
        for (int i = 0; i < 60; ++i)
            s.Step(); // the creation and first state are not the steady figure
        const NetStats before = s.host.layer->stats();
        for (int frame = 0; frame < int(SECONDS / FRAME); ++frame) {
            move(entity->gameObject()->transform(), frame * FRAME);
            s.Step();
        }
        const NetStats& after = s.host.layer->stats();
        stateBits += double(after.stateBitsSent - before.stateBitsSent);
        wireBits += double(after.bitsSent - before.bitsSent);
        ticks += double(after.ticks - before.ticks);
    }
    state.counters["state_bits_per_tick"] = stateBits / ticks;
    state.counters["wire_bits_per_tick"] = wireBits / ticks;
    state.counters["ticks_per_second"] = ticks / (SECONDS * double(state.iterations()));
}

void BM_NetIdleCharacter(benchmark::State& state) {
    TrafficOf(state, EntityTemplates::Character, [](engine::Transform&, float) {});
}
BENCHMARK(BM_NetIdleCharacter)->Unit(benchmark::kMillisecond)->Iterations(1);

// A ball thrown again every second: up 4 m/s, forward 3 m/s, spinning, under gravity.
void BM_NetBallInFlight(benchmark::State& state) {
    TrafficOf(state, EntityTemplates::Classic, [](engine::Transform& t, float time) {
        const float s = std::fmod(time, 1.0f);
        t.localPosition = glm::vec3(0.0f, 1.0f + 4.0f * s - 4.905f * s * s, -3.0f * s);
        t.localRotation = glm::angleAxis(6.0f * s, glm::vec3(1, 0, 0));
    });
}
BENCHMARK(BM_NetBallInFlight)->Unit(benchmark::kMillisecond)->Iterations(1);

// The self object follows a walking player: 1 m/s on a circle, turning to face the way.
void BM_NetMovingSelf(benchmark::State& state) {
    TrafficOf(state, EntityTemplates::Self, [](engine::Transform& t, float time) {
        t.localPosition = glm::vec3(2.0f * std::cos(0.5f * time), 1.5f, 2.0f * std::sin(0.5f * time));
        t.localRotation = glm::angleAxis(0.5f * time, glm::vec3(0, 1, 0));
    });
}
BENCHMARK(BM_NetMovingSelf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
