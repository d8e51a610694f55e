/*
 * Brings up crash and analytics reporting in two steps: Awake switches collection on, and Start
 * asks for an asynchronous dependency check whose answer decides whether the default application
 * is started. Each step looks the service up for itself.
 */
#include "game/services/CrashAnalyticsInitializer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/MissingServiceLog.h"
#include "platform/analytics/CrashAnalyticsService.h"

#include <string>

namespace game {

void CrashAnalyticsInitializer::Awake() {
    auto* service = engine().Service<platform::CrashAnalyticsService>();
    if (!service) {
        LogMissingServiceOnce("crash analytics", "crash reports are not collected");
        return;
    }
    service->SetAnalyticsCollectionEnabled(true);
}

void CrashAnalyticsInitializer::Start() {
    auto* service = engine().Service<platform::CrashAnalyticsService>();
    // Quiet on purpose: Awake has already reported the missing service.
    if (!service) return;
    // The answer arrives on the service's worker thread: it may touch the service and the log only.
    service->CheckAndFixDependenciesAsync([service](platform::DependencyStatus status) {
        // The callback captures the service pointer and not the component, so it does not depend
        // on the component still existing.
        if (status == platform::DependencyStatus::Available) {
            service->StartDefaultApp();
            return;
        }
        engine::Log::Error("Could not resolve all crash analytics dependencies: " +
                           std::string(platform::DependencyStatusName(status)));
    });
}

} // namespace game
