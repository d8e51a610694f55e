/*
 * Converts colours channel by channel between the engine's type and the one held in the network
 * state.
 */
#include "game/multiplayer/NetworkStates.h"

namespace game {

engine::Color StateView::GetColor(int index) const {
    const auto& c = Get<platform::net::ColorValue>(index);
    return {c.r, c.g, c.b, c.a};
}

void StateView::SetColor(int index, const engine::Color& color) const {
    Set(index, platform::net::ColorValue{color.r, color.g, color.b, color.a});
}

} // namespace game
