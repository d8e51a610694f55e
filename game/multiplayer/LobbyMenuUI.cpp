/*
 * Turns one lobby screen on and the other off by whether a network layer exists and runs as
 * client; no layer counts as host.
 */
#include "game/multiplayer/LobbyMenuUI.h"

#include "engine/core/Engine.h"
#include "platform/net/NetworkLayer.h"

namespace game {

void LobbyMenuUI::Start() {
    const auto* layer = engine().Service<platform::net::NetworkLayer>();
    const bool client = layer && layer->IsClient();
    if (auto* shown = (client ? ClientScreen : ServerScreen).get()) shown->SetActive(true);
    if (auto* hidden = (client ? ServerScreen : ClientScreen).get()) hidden->SetActive(false);
}

} // namespace game
