#pragma once
#include "game/ar/ARTrackingSession.h"

namespace game {

/// The session object of the ARCore root (the one the AR restart looks for).
class ARCoreSession final : public ARTrackingSession {
public:
    using ARTrackingSession::ARTrackingSession;
};

} // namespace game
