/*
 * Keeps a session's listeners on one object that survives scene loads, and returns the phone to
 * the menu when the session ends under it. Install may be called repeatedly: it finds the object
 * by its SessionWatch and then only matches the host listener to the layer's present role. Update
 * removes the object once the layer is gone or stopped.
 */
#include "game/multiplayer/SessionWatch.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SceneNames.h"
#include "game/multiplayer/NetworkCallbacks.h"
#include "game/multiplayer/ServerCallbacks.h"
#include "game/services/TextLocalizer.h"
#include "platform/device/Device.h"
#include "platform/net/NetworkLayer.h"

namespace game {

void SessionWatch::Install(engine::Engine& engine, const platform::net::NetworkLayer& layer) {
    engine::GameObject* object = nullptr;
    if (auto* watch = engine.FindObjectOfType<SessionWatch>(true)) object = &watch->gameObject();
    if (!object) {
        object = &engine.CreateObject(OBJECT_NAME);
        engine.DontDestroyOnLoad(*object);
        object->AddComponent<NetworkCallbacks>();
        object->AddComponent<SessionWatch>();
    }
    auto* server = object->GetComponent<ServerCallbacks>();
    if (layer.IsServer() && !server) object->AddComponent<ServerCallbacks>();
    // Applies when a phone that hosted now joins while the old object still stands; the host's
    // listener must not react to the new session.
    if (!layer.IsServer() && server) engine.DestroyNow(server);
}

void SessionWatch::Update() {
    const auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (!layer || !layer->IsRunning()) engine().Destroy(&gameObject());
}

void SessionWatch::OnDisconnected(const std::string& reason) {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (!layer) return;
    // A host hears this for every client that leaves; its own session goes only with its relay link.
    const bool ended = !layer->IsRunning() || (layer->IsClient() && !layer->IsConnected());
    // In the menu the session connection has its own retry path.
    if (!ended || engine().activeSceneName() == SceneNames::MENU) return;
    engine::Log::Info("The session ended (" + reason + "); back to the menu");
    // A client that lost its host may still have a running layer; stopping it also lets Update
    // remove this object.
    if (layer->IsRunning()) layer->Shutdown();
    if (auto* device = engine().Service<platform::Device>())
        device->ShowToast(LocalizedText(engine(), SESSION_ENDED_KEY));
    engine().LoadScene(SceneNames::MENU);
}

} // namespace game
