/*
 * Hands a named event with its parameters to the analytics service. The name is tested before the
 * service is looked up, so an empty name is logged on each call, even when there is no service.
 */
#include "game/services/AnalyticsEventSender.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/MissingServiceLog.h"

#include <string>

namespace game {

void SendAnalyticsEvent(engine::Engine& engine, std::string_view eventName,
                        const platform::AnalyticsParameters& parameters) {
    if (eventName.empty()) {
        engine::Log::Error("Analytics event without a name dropped");
        return;
    }
    auto* analytics = engine.Service<platform::AnalyticsService>();
    if (!analytics) {
        LogMissingServiceOnce("analytics", "custom events are dropped");
        return;
    }
    analytics->SendEvent(std::string(eventName), parameters);
}

} // namespace game
