/*
 * Turns an event into a JSON object, logs it and appends it with a UTC time to the data folder's
 * file. The log line is written first and does not depend on the file, so a failed write costs
 * only the file's copy.
 */
#include "platform/desktop/analytics/DesktopAnalyticsService.h"

#include "engine/core/Log.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

DesktopAnalyticsService::DesktopAnalyticsService(const std::string& dataFolder)
    : file_(dataFolder + "/analytics.jsonl") {
    // Opened here rather than at the first event, so a file problem shows up at startup.
    if (!file_.Open())
        engine::Log::Error("Analytics file " + path() + " not used (" + file_.error() +
                           "); events are only logged");
}

void DesktopAnalyticsService::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    // Starts as an explicit object, so an event without parameters is written as {} and not as
    // null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [name, value] : parameters) {
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
            // JSON has no NaN or infinity; the parameter is kept as null rather than dropped.
            engine::Log::Warning("Analytics event " + eventName + ": parameter " + name +
                                 " is not a finite number");
            params[name] = nullptr;
            continue;
        }
        // The visitor stores whichever type the variant holds, keeping numbers as JSON numbers and
        // text as strings.
        std::visit([&params, &key = name](auto v) { params[key] = v; }, value);
    }
    // The replace handler substitutes invalid UTF-8; the default one would throw out of SendEvent.
    engine::Log::Info("Analytics event: " + eventName +
                      (parameters.empty()
                           ? std::string()
                           : " " + params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    if (!file_.usable()) return;
    if (!file_.Append({{"time", UtcTimestamp()}, {"event", eventName}, {"parameters", params}}))
        engine::Log::Error("Analytics file " + path() + ": cannot write the event " + eventName + " (" +
                           file_.error() + ")");
}

} // namespace platform
