#pragma once
// The size-choice panel's actions: each size button sets the play scene's scale (and, on the hosting
// phone, tells the others); the start button hides the panel, shows the loading screen and loads the
// play scene. Wire the buttons' onClick to these.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/SceneSizeState.h"

namespace game {

class ScaledSceneLauncher : public engine::Component {
public:
    /// Shown while the play scene loads.
    engine::Ref<engine::GameObject> loadingScreen;

    void SetSizeTable();
    void SetSizeFloor();
    void SetSizeOutdoor();
    /// Hides this panel, shows loadingScreen and loads "LEVEL_CLASSIC".
    void LoadTheScene();
    /// Sends the size to the other phones; only on the hosting phone (game mode Server).
    void SendSceneSize(SceneSizeState sceneSize);

private:
    void SetSize(SceneSizeState sceneSize);
};

} // namespace game
