#pragma once
// How the hosting phone tells the others which scene size it chose: the multiplayer side provides it as
// the engine service ScaleSceneSender while a session runs.
#include "game/core/SceneSizeState.h"

namespace game {

class ScaleSceneSender {
public:
    virtual ~ScaleSceneSender() = default;
    /// Sends the ScaleScene event with its SceneSize field to every phone (reliable, in order).
    virtual void SendScaleScene(SceneSizeState sceneSize) = 0;
};

} // namespace game
