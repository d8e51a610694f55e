#pragma once
// Crash reporting of this machine. Starting the service leaves a marker file (crash_session.json) in the
// data folder that a clean shutdown removes; a marker found at the next start means the last session
// ended without one (a crash or a kill), which is logged and recorded in crash_analytics.jsonl while
// collection is on. The dependency check (the data folder exists and is writable) runs on a worker
// thread that the service owns and joins.
#include "platform/analytics/CrashAnalyticsService.h"
#include "platform/desktop/analytics/JsonLinesFile.h"

#include <mutex>
#include <string>
#include <thread>

namespace platform {

class DesktopCrashAnalyticsService final : public CrashAnalyticsService {
public:
    explicit DesktopCrashAnalyticsService(std::string dataFolder);
    /// Waits for a running dependency check; a started service records a clean end.
    ~DesktopCrashAnalyticsService() override;
    DesktopCrashAnalyticsService(const DesktopCrashAnalyticsService&) = delete;
    DesktopCrashAnalyticsService& operator=(const DesktopCrashAnalyticsService&) = delete;

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void StartDefaultApp() override;
    bool IsStarted() const override;

    /// Waits until the running dependency check (and its callback) has finished.
    void WaitForDependencyCheck();
    /// The last start found that the session before it had not ended cleanly.
    bool previousSessionEndedUnexpectedly() const;

private:
    DependencyStatus CheckDependencies() const;
    void Record(const std::string& event, const std::string& detail);

    const std::string dataFolder_;
    const std::string markerPath_;
    JsonLinesFile report_; ///< guarded by mutex_
    mutable std::mutex mutex_;
    bool collectionEnabled_ = false;
    bool started_ = false;
    bool previousSessionUnclean_ = false;
    bool markerWritten_ = false; ///< only a marker of ours is removed at the end
    std::thread worker_;
};

} // namespace platform
