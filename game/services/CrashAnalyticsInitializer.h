#pragma once
// Starts the crash-and-analytics service: collection on when created; when started, the service checks
// its dependencies and, if they are all available, its default application instance is obtained (which
// starts it). Any other outcome is logged and the game goes on without the service.
#include "engine/core/Component.h"

namespace game {

class CrashAnalyticsInitializer : public engine::Component {
public:
    void Awake() override;
    void Start() override;
};

} // namespace game
