/*
 * Turns button presses into the mode and scene size held in GameStateTracker, and into switches
 * between panels. Opening the Adventure or multiplayer panel goes through OpenAfterInfo, which
 * uses a stored flag per panel to choose between the information and the real destination.
 */
#include "game/ui/MainButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/ARSystemSelector.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (auto* p = panel.get()) p->SetActive(shown);
}

/// Shows next, or the information panel instead (once: the flag remembers it), and hides the main panel.
void OpenAfterInfo(std::u16string_view infoShownKey, const engine::Ref<engine::GameObject>& next,
                   const engine::Ref<engine::GameObject>& info, const engine::Ref<engine::GameObject>& main) {
    if (PlayerPrefsHandler::GetInt_Encyrpted(infoShownKey) != 0) {
        SetShown(next, true);
    } else {
        SetShown(info, true);
        // The flag is stored when the panel opens, not when it is closed, so a player who quits
        // while reading does not see it again. CloseSingleInfo depends on this order.
        PlayerPrefsHandler::SetInt_Encyrpted(infoShownKey, 1);
    }
    SetShown(main, false);
}

} // namespace

void MainButtons::SetGameModeAdventure() {
    GameStateTracker::gameMode = GameMode::Adventure;
}
void MainButtons::SetGameModeFreeStyle() {
    GameStateTracker::gameMode = GameMode::FreeStyle;
}
void MainButtons::SetGameModeServer() {
    GameStateTracker::gameMode = GameMode::Server;
}
void MainButtons::SetGameModeClient() {
    GameStateTracker::gameMode = GameMode::Client;
}
void MainButtons::OnClickTableSize() {
    GameStateTracker::sceneSize = SceneSizes::Table;
}
void MainButtons::OnClickFloorSize() {
    GameStateTracker::sceneSize = SceneSizes::Floor;
}
void MainButtons::OnClickOutdoorSize() {
    GameStateTracker::sceneSize = SceneSizes::Outdoor;
}

void MainButtons::OpenAdventurePanel() {
    GameStateTracker::gameMode = GameMode::Adventure;
    OpenAfterInfo(PlayerPrefsHandler::SINGLE_INFO_SHOWN, sceneListWindow, singleplayerInfo, mainMenu);
}

void MainButtons::OpenMultiplayerPanel() {
    OpenAfterInfo(PlayerPrefsHandler::MULTI_INFO_SHOWN, multiplayerMenu, multiplayerInfo, mainMenu);
}

void MainButtons::CloseSingleInfo() {
    SetShown(singleplayerInfo, false);
    // The flag is already set by now, so this call takes the other branch and shows the level list
    // instead of the information again.
    OpenAdventurePanel();
}

void MainButtons::WelcomeClose() {
    // Stored before the selector is looked up, so the message counts as closed even when no
    // selector is found.
    PlayerPrefsHandler::SetInt_Encyrpted(PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN, 1);
    if (auto* selector = engine().FindObjectOfType<ARSystemSelector>(true))
        selector->SelectARSystem();
    else
        engine::Log::Warning("No AR system selector to start the AR system with");
}

} // namespace game
