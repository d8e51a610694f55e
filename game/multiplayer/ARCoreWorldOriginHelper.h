#pragma once
// Makes a shared anchor the world origin on an ARCore phone: it re-poses the object that carries the AR
// session (the root the AR camera moves under), so that the world point (0, 0, 0) is seen where the
// anchor is. Every phone that does this with the same real anchor then shows world positions at the
// same real spots.
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class ARCoreWorldOriginHelper {
public:
    /// The object that carries the AR session; filled in when the anchor controller starts.
    engine::Ref<engine::GameObject> ARCoreDeviceTransform;
    bool m_IsOriginPlaced = false;
    /// The anchor in use.
    engine::Ref<engine::GameObject> m_AnchorTransform;

    /// Shifts the session root so that the anchor's current world pose becomes the origin. A second
    /// call is refused (logged) unless shouldResetWorldOrigin.
    void SetWorldOrigin(engine::Transform& anchorTransform, bool shouldResetWorldOrigin);
    /// Forgets the origin, so that the next anchor may become one.
    void ForgetOrigin();
};

} // namespace game
