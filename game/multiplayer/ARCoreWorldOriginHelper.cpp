#include "game/multiplayer/ARCoreWorldOriginHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "platform/ar/Pose.h"

namespace game {

void ARCoreWorldOriginHelper::SetWorldOrigin(engine::Transform& anchorTransform,
                                             bool shouldResetWorldOrigin) {
    if (m_IsOriginPlaced && !shouldResetWorldOrigin) {
        engine::Log::Warning("The World Origin can be set only once.");
        return;
    }
    engine::GameObject* root = ARCoreDeviceTransform.get();
    if (!root) {
        engine::Log::Error("The world origin was not moved: no AR session object");
        return;
    }
    m_IsOriginPlaced = true;
    m_AnchorTransform = &anchorTransform.gameObject();

    // The root goes where the inverse of the anchor's pose takes it: composing that inverse with the
    // root's own pose lands the anchor on the origin for any rotation of the anchor (the rotations are
    // multiplied in this order; the other order agrees only for anchors turned about the vertical).
    const platform::Pose anchor{anchorTransform.position(), anchorTransform.rotation()};
    engine::Transform& device = root->transform();
    const platform::Pose shifted =
        platform::Compose(platform::Inverse(anchor), {device.position(), device.rotation()});
    device.SetPosition(shifted.position);
    device.SetRotation(shifted.rotation);
}

void ARCoreWorldOriginHelper::ForgetOrigin() {
    m_IsOriginPlaced = false;
    m_AnchorTransform = nullptr;
}

} // namespace game
