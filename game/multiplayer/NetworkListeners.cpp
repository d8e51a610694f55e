#include "game/multiplayer/NetworkListeners.h"

namespace game {
namespace {

// Hands the event to the listener's handler of its type, one of Events; other types are ignored.
template <class... Events, class Listener>
void Dispatch(Listener& listener, const platform::net::NetworkEvent& e) {
    const int type = e.desc->typeNumber;
    (void)((type == Events::TYPE ? (listener.OnEvent(Events(e)), true) : false) || ...);
}

} // namespace

void GlobalEventListener::OnGlobalEvent(const platform::net::NetworkEvent& e) {
    Dispatch<LogEvent, LobbyCountdown, LobbyPlayerKick, ScaleScene, AnchorResolved, SetColor,
             ActivateMultiplayerGamePanel, MultiPlayerGamePlay, ActivateComboEvent, DestroyBonusEvent,
             MultiplayerResetGame, SmokeBonusEvent, FinalScore>(*this, e);
}

void EntityEventListener::OnEntityEvent(const platform::net::NetworkEvent& e) {
    Dispatch<LogEvent, LobbyCountdown, LobbyPlayerKick, AnchorResolved, FlashColorEvent, ActivateComboEvent,
             DestroyBonusEvent, MultiplayerResetGame, SmokeBonusEvent>(*this, e);
}

} // namespace game
