/*
 * Checks the session first and the service second, so a missing service is logged as an error only
 * while a session runs; without one, null comes back silently.
 */
#include "game/shot/ShotNetworking.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/net/NetworkSession.h"

namespace game {

ShotNetworking* RunningShotNetworking(const engine::Engine& engine) {
    auto* session = engine.Service<platform::NetworkSession>();
    if (!session || !session->IsRunning()) return nullptr;
    auto* networking = engine.Service<ShotNetworking>();
    if (!networking)
        engine::Log::Error("A network session runs without shot networking; using local objects");
    return networking;
}

} // namespace game
