/*
 * Gives the single-player rounds their show-once panels, backed by stored flags, and an AR reset
 * that leads into placing the hoop again.
 */
#include "game/modes/SinglePlayerRound.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/ARSystemSelector.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/hoop/Hoop.h"
#include "game/modes/GameIntroController.h"

namespace game {

bool ShowPanelOnce(std::u16string_view key, const engine::Ref<engine::GameObject>& panel) {
    if (PlayerPrefsHandler::GetInt_Encyrpted(key) != 0) return false;
    // The flag is stored and true returned even when there is no panel to show.
    PlayerPrefsHandler::SetInt_Encyrpted(key, 1);
    if (auto* shown = panel.get()) shown->SetActive(true);
    return true;
}

void ShowWindInfoOnce(engine::Engine& engine, const engine::Ref<engine::GameObject>& windInfoPanel) {
    auto* hoop = engine.FindObjectOfType<Hoop>();
    // Wind is tested first, so a windless hoop leaves the flag unset and the panel can still
    // appear in a later round.
    if (hoop && hoop->windForce > 0) ShowPanelOnce(PlayerPrefsHandler::WIND_INFO_SHOWN, windInfoPanel);
}

void ResetARSession(engine::Engine& engine) {
    if (auto* selector = engine.FindObjectOfType<ARSystemSelector>(true))
        selector->ResetAR();
    else
        engine::Log::Warning("No AR system selector to reset the AR session");
    // The hoop goes with the session: the round waits until the player has placed it again.
    if (auto* intro = engine.FindObjectOfType<GameIntroController>()) intro->PlaceHoopAgain();
}

} // namespace game
