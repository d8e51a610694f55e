#pragma once
// The crash-and-analytics service, which the game only starts: enable its collection, let it check its
// dependencies, then obtain its default application instance (which starts it).
// Game code reaches it as engine.Service<platform::CrashAnalyticsService>().
#include <functional>
#include <string_view>

namespace platform {

/// Outcome of the dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The status's name, e.g. "UnavailablePermission".
constexpr std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

class CrashAnalyticsService {
public:
    virtual ~CrashAnalyticsService() = default;
    /// Switches the service's analytics collection on or off.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Checks, and fixes where it can, what the service needs. Unlike every other platform callback,
    /// done runs on a worker thread of the service: it may only call StartDefaultApp, IsStarted and the log.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    /// Obtains the service's default application instance, which starts the service. Thread-safe; a second
    /// call does nothing.
    virtual void StartDefaultApp() = 0;
    /// The default application instance exists. Thread-safe.
    virtual bool IsStarted() const = 0;
};

} // namespace platform
