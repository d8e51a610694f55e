/*
 * Puts every AR tracking session it finds back to position zero without rotation when the menu
 * starts.
 */
#include "game/ui/MainMenu.h"

#include "engine/core/Engine.h"
#include "game/ar/ARTrackingSession.h"

namespace game {

void MainMenu::Start() {
    for (ARTrackingSession* session : engine().FindObjectsOfType<ARTrackingSession>(true)) {
        engine::Transform& t = session->transform();
        t.SetPosition(glm::vec3(0.0f));
        // The first argument is w, so this is the identity rotation.
        t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

} // namespace game
