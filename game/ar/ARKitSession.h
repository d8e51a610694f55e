#pragma once
#include "game/ar/ARTrackingSession.h"

namespace game {

/// The session object of the ARKit root.
class ARKitSession final : public ARTrackingSession {
public:
    using ARTrackingSession::ARTrackingSession;
};

} // namespace game
