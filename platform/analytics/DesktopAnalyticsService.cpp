/*
 * Turns each analytics event into one JSON object on a line of its own, stamped with UTC time,
 * appended to a file in the data folder and echoed to the log. The constructor opens the stream
 * once and SendEvent keeps using it.
 */
#include "platform/analytics/DesktopAnalyticsService.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // A four-digit year gives 20 characters plus the terminator, which fits the 32 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

DesktopAnalyticsService::DesktopAnalyticsService(const std::string& dataFolder)
    : path_(dataFolder + "/analytics.jsonl"), file_(path_, std::ios::app) {
    if (!file_) engine::Log::Error("Analytics file " + path_ + " cannot be opened; events are only logged");
}

void DesktopAnalyticsService::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    // Starts as an object so that an event without parameters is written with {} and not null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [name, value] : parameters) {
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
            // JSON has no NaN or infinity; the parameter is kept as null rather than dropped.
            engine::Log::Warning("Analytics event " + eventName + ": parameter " + name +
                                 " is not a finite number");
            params[name] = nullptr;
            continue;
        }
        // Keeps the stored type: int32_t 3 is written as 3, float 3 as 3.0.
        std::visit([&](auto v) { params[name] = v; }, value);
    }
    nlohmann::json line = {{"time", UtcTimestamp()}, {"event", eventName}, {"parameters", params}};
    // Replacing invalid UTF-8 keeps a stray byte in a name from losing the whole line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    engine::Log::Info("Analytics event: " + eventName +
                      (parameters.empty()
                           ? std::string()
                           : " " + params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    // A failed write leaves the stream in its error state, so later events also stop here and the
    // write error is logged once.
    if (!file_) return;
    file_ << text << '\n';
    // Flushing per event makes a write failure show in the check below.
    file_.flush();
    if (!file_) engine::Log::Error("Analytics file " + path_ + ": cannot write the event " + eventName);
}

} // namespace platform
