/*
 * Shows which levels are open and turns a press into a level selection in LevelDeterminer.
 * LevelKeyTable, LOADS and Buttons() hold the same level at the same index, and this shared order
 * is what ties an unlock key, a button and a load operation together. Enabling the window
 * refreshes the buttons; a level's load method passes its row to LoadLevelAt, which checks the
 * lock, runs the load and moves on to the size window. GameStateTracker::gameMode decides whether
 * stars show and where closing leads.
 */
#include "game/ui/SceneListController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/modes/LevelDeterminer.h"
#include "game/modes/StarsController.h"

namespace game {
namespace {

using LoadOperation = void (LevelDeterminer::*)();

// The level table's load of each level, in play order (the order of the unlock and star keys).
constexpr std::array<LoadOperation, SceneListController::LEVEL_COUNT> LOADS = {
    &LevelDeterminer::LoadLevel_Classic,
    &LevelDeterminer::LoadLevel_Classic_Senior,
    &LevelDeterminer::LoadLevel_Classic_Torvel,
    &LevelDeterminer::LoadLevel_Forest,
    &LevelDeterminer::LoadLevel_Forest_Senior,
    &LevelDeterminer::LoadLevel_Forest_Torvel,
    &LevelDeterminer::LoadLevel_Winter,
    &LevelDeterminer::LoadLevel_Winter_Senior,
    &LevelDeterminer::LoadLevel_Winter_Torvel,
    &LevelDeterminer::LoadLevel_Halloween,
    &LevelDeterminer::LoadLevel_Halloween_Senior,
    &LevelDeterminer::LoadLevel_Halloween_Torvel,
    &LevelDeterminer::LoadLevel_Beach,
    &LevelDeterminer::LoadLevel_Beach_Senior,
    &LevelDeterminer::LoadLevel_Beach_Torvel,
};

int32_t StarCount(std::string_view levelName) {
    return PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler().GetStarCountKeyByLevelName(levelName));
}

} // namespace

std::array<engine::Ref<engine::GameObject>*, SceneListController::LEVEL_COUNT>
SceneListController::Buttons() {
    // Must stay in the order of LevelKeyTable: RefreshButtons pairs the two by index, so swapping
    // two entries would unlock the wrong button and show another level's stars on it.
    return {&buttonClassic,      &buttonClassicSenior, &buttonClassicTorvel,   &buttonForest,
            &buttonForestSenior, &buttonForestTorvel,  &buttonWinter,          &buttonWinterSenior,
            &buttonWinterTorvel, &buttonHalloween,     &buttonHalloweenSenior, &buttonHalloweenTorvel,
            &buttonBeach,        &buttonBeachSenior,   &buttonBeachTorvel};
}

void SceneListController::OnEnable() {
    RefreshButtons();
    if (IsMultiplayer(GameStateTracker::gameMode))
        if (auto* freestyle = buttonFreestyle.get()) engine().Destroy(freestyle);
}

void SceneListController::RefreshButtons() {
    const auto levels = PlayerPrefsHandler::LevelKeyTable();
    const auto buttons = Buttons();
    // The first level is opened without reading an unlock key, so a new player has a level to
    // start with.
    ActivateButton(buttons[0]->get(), StarCount(levels[0].levelName));
    // Bounded by both sizes, so neither the table nor the button array is read past its end if
    // their lengths differ.
    for (size_t row = 1; row < levels.size() && row < buttons.size(); ++row)
        if (PlayerPrefsHandler::GetInt_Encyrpted(levels[row].unlockKey) == 1)
            ActivateButton(buttons[row]->get(), StarCount(levels[row].levelName));
}

void SceneListController::ActivateButton(engine::GameObject* button, int stars) {
    if (!button) return;
    // The lock is only hidden here, not put back, so a button that is not activated keeps the look
    // it already had.
    if (auto* lock = button->FindChild(lockString)) lock->SetActive(false);
    auto* starsChild = button->FindChild(starsString);
    if (!starsChild) return;
    if (GameStateTracker::gameMode != GameMode::Adventure) {
        starsChild->SetActive(false);
        return;
    }
    // Shown explicitly because an earlier refresh in another mode may have hidden the stars.
    starsChild->SetActive(true);
    if (auto* display = starsChild->GetComponent<StarsController>()) display->SetStars(stars);
}

void SceneListController::LoadLevelAt(size_t row) {
    const auto levels = PlayerPrefsHandler::LevelKeyTable();
    // Turns away a row past the table before it is used as an index.
    if (row >= levels.size()) return;
    // A locked level's button does nothing; the window stays open.
    if (row > 0 && PlayerPrefsHandler::GetInt_Encyrpted(levels[row].unlockKey) == 0) return;
    auto* table = engine().FindObjectOfType<LevelDeterminer>(true);
    // Returns before OpenSizeWindow, so the player does not reach the size choice without a level
    // having been selected.
    if (!table) {
        engine::Log::Warning("No level table to select " + std::string(levels[row].levelName) + " in");
        return;
    }
    (table->*LOADS[row])();
    OpenSizeWindow();
}

// Row 0 skips the unlock check, so Free Style does not depend on progress.
void SceneListController::Load_Free_Style() {
    GameStateTracker::gameMode = GameMode::FreeStyle;
    // Free Style plays on the first level's hoop.
    LoadLevelAt(0);
}

// The row numbers in these methods follow the table order, three levels to a theme. Forest is the
// second theme and Senior its second level, so LoadLevel_Forest_Senior passes 1 × 3 + 1 = 4, where
// LOADS holds the operation of the same name.
void SceneListController::LoadLevel_Classic() {
    LoadLevelAt(0);
}
void SceneListController::LoadLevel_Classic_Senior() {
    LoadLevelAt(1);
}
void SceneListController::LoadLevel_Classic_Torvel() {
    LoadLevelAt(2);
}
void SceneListController::LoadLevel_Forest() {
    LoadLevelAt(3);
}
void SceneListController::LoadLevel_Forest_Senior() {
    LoadLevelAt(4);
}
void SceneListController::LoadLevel_Forest_Torvel() {
    LoadLevelAt(5);
}
void SceneListController::LoadLevel_Winter() {
    LoadLevelAt(6);
}
void SceneListController::LoadLevel_Winter_Senior() {
    LoadLevelAt(7);
}
void SceneListController::LoadLevel_Winter_Torvel() {
    LoadLevelAt(8);
}
void SceneListController::LoadLevel_Halloween() {
    LoadLevelAt(9);
}
void SceneListController::LoadLevel_Halloween_Senior() {
    LoadLevelAt(10);
}
void SceneListController::LoadLevel_Halloween_Torvel() {
    LoadLevelAt(11);
}
void SceneListController::LoadLevel_Beach() {
    LoadLevelAt(12);
}
void SceneListController::LoadLevel_Beach_Senior() {
    LoadLevelAt(13);
}
void SceneListController::LoadLevel_Beach_Torvel() {
    LoadLevelAt(14);
}

void SceneListController::OpenSizeWindow() {
    gameObject().SetActive(false);
    if (auto* window = sizeWindow.get()) window->SetActive(true);
}

void SceneListController::CloseWindow() {
    gameObject().SetActive(false);
    // The mode alone chooses the way back, so the lobby must be set wherever this list is opened
    // in a multiplayer mode.
    auto& back = IsMultiplayer(GameStateTracker::gameMode) ? lobby : mainMenu;
    if (auto* panel = back.get()) panel->SetActive(true);
}

} // namespace game
