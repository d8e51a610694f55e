#pragma once
// A scene object held at a local anchor of the AR session: every frame it takes the anchor's pose from
// the tracking service, so whatever hangs below it stays at the same real spot. Removing the object
// releases the anchor.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/ar/ARIds.h"

namespace game {

class ARTrackingSession;

class ARAnchor : public engine::Component {
public:
    /// The service's anchor; NO_ANCHOR for an anchor the service could not make (the object then stays
    /// where it was put).
    platform::AnchorId anchorId = platform::NO_ANCHOR;
    /// The session whose tracking frame the anchor lives in.
    engine::Ref<ARTrackingSession> session;

    void Update() override;
    void OnDestroy() override;
};

} // namespace game
