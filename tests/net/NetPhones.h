#pragma once
// Phones on one in-memory relay, each with its own engine and session layer running the game's schema,
// stepped in turns at one fixed frame time. A recording listener on each phone keeps every notice and
// global event it heard; entity objects are bare objects named after their template.
#include "engine/core/Engine.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkListeners.h"
#include "game/multiplayer/NetworkSchema.h"
#include "platform/desktop/net/MemoryHub.h"
#include "platform/desktop/net/SessionLayer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

using namespace platform::net;

inline constexpr float FRAME = 1.0f / 60.0f;
inline constexpr const char* SESSION = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Entries are added and not cleared here, so HeardNotice tells that a notice came at some time,
// not that it still holds. Waiting for the same notice twice returns at once the second time.
struct Heard : game::GlobalEventListener {
    std::vector<std::string> notices;
    std::vector<std::string> events; // text forms, in arrival order
    std::vector<std::pair<TemplateId, NetworkId>> attached, detached;
    void OnStartDone(bool ok) override { notices.push_back(ok ? "start done" : "start failed"); }
    void OnSessionCreated(const std::string&) override { notices.push_back("session created"); }
    void OnConnected() override { notices.push_back("connected"); }
    void OnDisconnected(const std::string& reason) override { notices.push_back("disconnected: " + reason); }
    void OnConnectRefused(const std::string&) override { notices.push_back("connect refused"); }
    void OnSessionConnectFailed(const std::string&) override { notices.push_back("session connect failed"); }
    void OnSceneLoadLocalDone(int index, const std::string&) override {
        notices.push_back("scene " + std::to_string(index));
    }
    void OnEntityAttached(NetworkEntity& e) override { attached.push_back({e.templateId(), e.networkId()}); }
    void OnEntityDetached(NetworkEntity& e) override { detached.push_back({e.templateId(), e.networkId()}); }
    void OnEvent(const game::MultiPlayerGamePlay& e) override { events.push_back(e.ToString()); }
    void OnEvent(const game::SmokeBonusEvent& e) override { events.push_back(e.ToString()); }
    void OnEvent(const game::SetColor& e) override { events.push_back(e.ToString()); }
    void OnEvent(const game::MultiplayerResetGame& e) override { events.push_back(e.ToString()); }
    void OnEvent(const game::ScaleScene& e) override { events.push_back(e.ToString()); }
    bool HeardNotice(const std::string& n) const {
        return std::find(notices.begin(), notices.end(), n) != notices.end();
    }
};

struct Phone {
    // The listener is created before the layer so that it can hear the layer's first notices. The
    // callbacks given to the layer capture the hub and this phone, so a Phone has to stay at its
    // address and the hub has to outlive it.
    explicit Phone(MemoryHub& hub, const SchemaDesc& schema, std::uint64_t seed,
                   SessionLayerSettings settings)
        : engine(seed) {
        engine.fixedFrameTime = FRAME;
        // Scenes of the schema are registered empty, which is enough for a network load to switch
        // to them; unnamed entries are skipped.
        for (const std::string& scene : schema.scenes)
            if (!scene.empty()) engine.RegisterScene(scene, [](engine::Engine&) {});
        engine::GameObject& root = engine.CreateObject("Listener");
        // Without this a scene load would destroy the listener and leave heard pointing at
        // nothing.
        engine.DontDestroyOnLoad(root);
        heard = &root.AddComponent<Heard>();
        layer = std::make_unique<SessionLayer>(
            engine, [&hub] { return hub.CreateTransport(); }, schema,
            [this](TemplateId id, const glm::vec3& position, const glm::quat& rotation) {
                engine::GameObject& o = engine.CreateObject(std::string(game::EntityTemplateName(id)));
                o.transform().localPosition = position;
                o.transform().localRotation = rotation;
                return &o;
            },
            std::move(settings));
    }
    // Declared before the layer, which uses it: members are destroyed in reverse, so the layer
    // goes first.
    engine::Engine engine;
    Heard* heard = nullptr;
    std::unique_ptr<SessionLayer> layer;

    // Null while this phone does not hold the entity, for instance before its creation has
    // arrived.
    NetworkEntity* Entity(NetworkId id) const { return layer->FindEntity(id); }
};

class NetPhones {
public:
    explicit NetPhones(LinkConditions conditions = {}, std::uint64_t seed = 7)
        : hub_(seed, conditions), seed_(seed) {}

    // The device name is overwritten, the app version filled in only when empty. Each engine gets
    // its own seed, 7, 8, 9 for the default. The returned reference survives further calls, since
    // the vector holds pointers.
    Phone& Add(const SchemaDesc& schema = game::NetworkSchema(), SessionLayerSettings settings = {}) {
        if (settings.appVersion.empty()) settings.appVersion = "1.4.2";
        settings.deviceName = "phone " + std::to_string(phones_.size());
        phones_.push_back(std::make_unique<Phone>(hub_, schema, seed_ + phones_.size(), std::move(settings)));
        return *phones_.back();
    }
    Phone& operator[](size_t i) { return *phones_[i]; }
    size_t size() const { return phones_.size(); }

    /// One frame on every phone, in turn.
    void Step() {
        for (auto& p : phones_)
            p->engine.Step(FRAME);
    }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / FRAME + 0.5); ++i)
            Step();
    }
    /// Frames until the condition holds, at most maxSeconds of game time; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10.0) {
        for (int i = 0; i < int(maxSeconds / FRAME); ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    /// The phone hosts SESSION; true once it is created.
    bool Host(Phone& host) {
        host.layer->StartServer(-1);
        if (!RunUntil([&] { return host.heard->HeardNotice("start done"); })) return false;
        host.layer->SetServerSessionName(SESSION);
        return RunUntil([&] { return host.layer->IsConnected(); });
    }
    /// The phone joins SESSION once it is listed; true once the host accepted it.
    bool Join(Phone& client) {
        client.layer->StartClient(-1);
        client.layer->SearchSession(SESSION);
        if (!RunUntil([&] {
                for (const SessionListing& s : client.layer->SessionList())
                    if (s.name == SESSION) return true;
                return false;
            }))
            return false;
        client.layer->Connect(client.layer->SessionList().front());
        return RunUntil([&] {
                   return client.layer->IsConnected() || client.heard->HeardNotice("connect refused");
               }) &&
               client.layer->IsConnected();
    }

    MemoryHub& hub() { return hub_; }

private:
    // Declared before phones_, so the phones and their transports are destroyed while the hub
    // still exists.
    MemoryHub hub_;
    std::uint64_t seed_;
    std::vector<std::unique_ptr<Phone>> phones_;
};

/// A host and one client, connected.
struct HostAndClient {
    NetPhones phones;
    Phone& host = phones.Add();
    Phone& client = phones.Add();
    explicit HostAndClient(LinkConditions conditions = {}) : phones(conditions) {
        EXPECT_TRUE(phones.Host(host));
        EXPECT_TRUE(phones.Join(client));
    }
    /// The client's copy of the host's entity, once it arrived; null when it did not.
    NetworkEntity* OnClient(NetworkEntity* hostEntity) {
        phones.RunUntil([&] { return client.Entity(hostEntity->networkId()) != nullptr; });
        return client.Entity(hostEntity->networkId());
    }
};

} // namespace nettest
