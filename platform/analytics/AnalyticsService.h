#pragma once
// The analytics service: named custom events with optional named integer or float parameters.
// Game code reaches it as engine.Service<platform::AnalyticsService>().
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

/// A parameter's value: an integer or a float.
using AnalyticsValue = std::variant<int32_t, float>;
/// Parameters by name.
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Sends the event with its parameters (none when the map is empty).
    virtual void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

} // namespace platform
