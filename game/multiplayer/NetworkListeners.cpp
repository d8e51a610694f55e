/*
 * Turns a raw network event into a typed handler call. Each function switches on the type number
 * in the event's descriptor, wraps the event in the matching class and passes it to that class's
 * OnEvent overload; the overloads are virtual, so a subclass's override runs. The two switches
 * cover different sets, matching the global and entity forms given in NetworkSchema.cpp: SetColor,
 * for instance, is handled only as a global event and FlashColorEvent only as an entity event.
 */
#include "game/multiplayer/NetworkListeners.h"

namespace game {

void GlobalEventListener::OnGlobalEvent(const platform::net::NetworkEvent& e) {
    switch (e.desc->typeNumber) {
    case LogEvent::TYPE:
        return OnEvent(LogEvent(e));
    case LobbyCountdown::TYPE:
        return OnEvent(LobbyCountdown(e));
    case LobbyPlayerKick::TYPE:
        return OnEvent(LobbyPlayerKick(e));
    case ScaleScene::TYPE:
        return OnEvent(ScaleScene(e));
    case AnchorResolved::TYPE:
        return OnEvent(AnchorResolved(e));
    case SetColor::TYPE:
        return OnEvent(SetColor(e));
    case ActivateMultiplayerGamePanel::TYPE:
        return OnEvent(ActivateMultiplayerGamePanel(e));
    case MultiPlayerGamePlay::TYPE:
        return OnEvent(MultiPlayerGamePlay(e));
    case ActivateComboEvent::TYPE:
        return OnEvent(ActivateComboEvent(e));
    case DestroyBonusEvent::TYPE:
        return OnEvent(DestroyBonusEvent(e));
    case MultiplayerResetGame::TYPE:
        return OnEvent(MultiplayerResetGame(e));
    case SmokeBonusEvent::TYPE:
        return OnEvent(SmokeBonusEvent(e));
    // A type number without a case is dropped silently, so a new global event needs a case here
    // and an OnEvent overload besides its schema entry.
    default:
        return;
    }
}

void EntityEventListener::OnEntityEvent(const platform::net::NetworkEvent& e) {
    switch (e.desc->typeNumber) {
    case LogEvent::TYPE:
        return OnEvent(LogEvent(e));
    case LobbyCountdown::TYPE:
        return OnEvent(LobbyCountdown(e));
    case LobbyPlayerKick::TYPE:
        return OnEvent(LobbyPlayerKick(e));
    case AnchorResolved::TYPE:
        return OnEvent(AnchorResolved(e));
    case FlashColorEvent::TYPE:
        return OnEvent(FlashColorEvent(e));
    case ActivateComboEvent::TYPE:
        return OnEvent(ActivateComboEvent(e));
    case DestroyBonusEvent::TYPE:
        return OnEvent(DestroyBonusEvent(e));
    case MultiplayerResetGame::TYPE:
        return OnEvent(MultiplayerResetGame(e));
    case SmokeBonusEvent::TYPE:
        return OnEvent(SmokeBonusEvent(e));
    default:
        return;
    }
}

} // namespace game
