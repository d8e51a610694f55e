#pragma once
// The level list window: the fifteen Adventure levels and the Free Style button. Every time the window
// is shown it unlocks the buttons of the levels the player has opened and, in Adventure, shows each
// level's best star count. Pressing an open level makes it current in the level table and moves on to
// the size choice. The multiplayer host picks its level here too; it sees no Free Style button and no
// stars.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

namespace game {

class SceneListController : public engine::Component {
public:
    static constexpr size_t LEVEL_COUNT = 15;

    engine::Ref<engine::GameObject> buttonFreestyle;
    /// One button per level, in level-table order.
    engine::Ref<engine::GameObject> buttonClassic, buttonClassicSenior, buttonClassicTorvel, buttonForest,
        buttonForestSenior, buttonForestTorvel, buttonWinter, buttonWinterSenior, buttonWinterTorvel,
        buttonHalloween, buttonHalloweenSenior, buttonHalloweenTorvel, buttonBeach, buttonBeachSenior,
        buttonBeachTorvel;
    /// The size-choice panel.
    engine::Ref<engine::GameObject> sizeWindow;
    /// The multiplayer lobby panel; empty where the list is not opened from the lobby.
    engine::Ref<engine::GameObject> lobby;
    /// The main button panel.
    engine::Ref<engine::GameObject> mainMenu;
    /// Names of a level button's children: the lock icon, and the stars (which carry a StarsController).
    std::string lockString = "lock";
    std::string starsString = "Stars";

    /// Refreshes the buttons; in multiplayer removes the Free Style button for good.
    void OnEnable() override;

    void Load_Free_Style();
    void LoadLevel_Classic();
    void LoadLevel_Classic_Senior();
    void LoadLevel_Classic_Torvel();
    void LoadLevel_Forest();
    void LoadLevel_Forest_Senior();
    void LoadLevel_Forest_Torvel();
    void LoadLevel_Winter();
    void LoadLevel_Winter_Senior();
    void LoadLevel_Winter_Torvel();
    void LoadLevel_Halloween();
    void LoadLevel_Halloween_Senior();
    void LoadLevel_Halloween_Torvel();
    void LoadLevel_Beach();
    void LoadLevel_Beach_Senior();
    void LoadLevel_Beach_Torvel();
    /// Hides the level list and shows the size window.
    void OpenSizeWindow();
    /// Hides the level list and goes back to the lobby in multiplayer, else to the main button panel.
    void CloseWindow();

private:
    std::array<engine::Ref<engine::GameObject>*, LEVEL_COUNT> Buttons();
    void RefreshButtons();
    void ActivateButton(engine::GameObject* button, int stars);
    /// Makes the level of that row current and opens the size window; the rows after the first only
    /// when their unlock key reads as non-zero.
    void LoadLevelAt(size_t row);
};

} // namespace game
