#pragma once
// Analytics of this machine: every event becomes one JSON line in analytics.jsonl in the data folder,
//   {"time":"2025-01-31T20:30:00Z","event":"MULTIPLAYER_PLAYED","parameters":{"Total_Players":3}}
// and one log line. Each line is flushed as it is written, so a crash loses no event.
#include "platform/analytics/AnalyticsService.h"
#include "platform/desktop/analytics/JsonLinesFile.h"

#include <string>

namespace platform {

class DesktopAnalyticsService final : public AnalyticsService {
public:
    /// Appends to dataFolder/analytics.jsonl (created when missing). A file that cannot be opened is
    /// logged once; events are then only logged.
    explicit DesktopAnalyticsService(const std::string& dataFolder);

    void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;

    const std::string& path() const { return file_.path(); }

private:
    JsonLinesFile file_;
};

} // namespace platform
