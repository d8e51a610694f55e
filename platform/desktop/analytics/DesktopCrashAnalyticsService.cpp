#include "platform/desktop/analytics/DesktopCrashAnalyticsService.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace platform {

DesktopCrashAnalyticsService::DesktopCrashAnalyticsService(std::string dataFolder)
    : dataFolder_(std::move(dataFolder)), markerPath_(dataFolder_ + "/crash_session.json"),
      report_(dataFolder_ + "/crash_analytics.jsonl") {}

DesktopCrashAnalyticsService::~DesktopCrashAnalyticsService() {
    WaitForDependencyCheck();
    std::lock_guard lock(mutex_);
    if (!started_) return;
    std::error_code ec;
    std::filesystem::remove(markerPath_, ec);
    if (ec) engine::Log::Error("Crash analytics: cannot remove " + markerPath_ + ": " + ec.message());
    Record("session_end", {});
}

void DesktopCrashAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void DesktopCrashAnalyticsService::WaitForDependencyCheck() {
    if (worker_.joinable()) worker_.join();
}

void DesktopCrashAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // One check at a time: a new request waits for the previous one.
    WaitForDependencyCheck();
    worker_ = std::thread([this, done = std::move(done)] {
        DependencyStatus status = CheckDependencies();
        if (done) done(status);
    });
}

DependencyStatus DesktopCrashAnalyticsService::CheckDependencies() const {
    // The fix it can make: create a missing data folder.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    if (ec || !std::filesystem::is_directory(dataFolder_, ec)) return DependencyStatus::UnavailableMissing;
    if (access(dataFolder_.c_str(), W_OK) != 0) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

void DesktopCrashAnalyticsService::StartDefaultApp() {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;

    std::error_code ec;
    if (std::filesystem::exists(markerPath_, ec)) {
        std::ifstream in(markerPath_);
        std::stringstream previous;
        previous << in.rdbuf();
        previousSessionUnclean_ = true;
        engine::Log::Warning("Crash analytics: the previous session ended unexpectedly");
        Record("unclean_exit", previous.str());
    }
    std::ofstream marker(markerPath_, std::ios::trunc);
    marker << nlohmann::json{{"started", UtcTimestamp()}, {"pid", int(getpid())}}.dump() << '\n';
    if (!marker) engine::Log::Error("Crash analytics: cannot write " + markerPath_);
    Record("session_start", {});
    engine::Log::Info("Crash analytics started");
}

bool DesktopCrashAnalyticsService::IsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

bool DesktopCrashAnalyticsService::previousSessionEndedUnexpectedly() const {
    std::lock_guard lock(mutex_);
    return previousSessionUnclean_;
}

// Called with mutex_ held.
void DesktopCrashAnalyticsService::Record(const std::string& event, const std::string& detail) {
    if (!collectionEnabled_ || !report_.usable()) return;
    nlohmann::json line = {{"time", UtcTimestamp()}, {"event", event}};
    if (!detail.empty()) line["previousSession"] = detail;
    if (!report_.Append(line)) engine::Log::Error("Crash analytics: cannot write " + report_.path());
}

} // namespace platform
