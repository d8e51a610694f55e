/*
 * Detects sessions that ended without a clean shutdown by means of a marker file, and keeps a
 * JSON-lines report of starts, ends and unclean exits. StartDefaultApp looks for an old marker
 * before writing its own, and the destructor removes it again. The dependency check runs on a
 * worker thread, while the session state is guarded by mutex_. Collection is off at first, so it
 * must be enabled before StartDefaultApp for the start to reach the report.
 */
#include "platform/desktop/analytics/DesktopCrashAnalyticsService.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

// A marker holds one short JSON object; anything longer is not one of ours.
constexpr size_t MAX_MARKER_BYTES = 4096;

} // namespace

DesktopCrashAnalyticsService::DesktopCrashAnalyticsService(std::string dataFolder)
    : dataFolder_(std::move(dataFolder)), markerPath_(dataFolder_ + "/crash_session.json"),
      report_(dataFolder_ + "/crash_analytics.jsonl") {}

DesktopCrashAnalyticsService::~DesktopCrashAnalyticsService() {
    // Joined before the lock is taken: the check's callback may call methods that need mutex_, and
    // waiting for it with the lock held would deadlock. A thread still joinable at its destruction
    // would also terminate the program.
    WaitForDependencyCheck();
    std::lock_guard lock(mutex_);
    if (!started_) return;
    std::error_code ec;
    // A marker this session did not write stays on disk.
    if (markerWritten_) std::filesystem::remove(markerPath_, ec);
    if (ec) engine::Log::Error("Crash analytics: cannot remove " + markerPath_ + ": " + ec.message());
    Record("session_end", {});
}

void DesktopCrashAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void DesktopCrashAnalyticsService::WaitForDependencyCheck() {
    // After a join the thread is no longer joinable, so repeated calls return at once.
    if (worker_.joinable()) worker_.join();
}

// The callback runs on the worker thread, so it must guard whatever it shares with the game. It
// must not start another check or wait for this one, since the worker would then be joining
// itself.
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
    // The directory test also covers a path that exists but is something other than a folder.
    if (ec || !std::filesystem::is_directory(dataFolder_, ec)) return DependencyStatus::UnavailableMissing;
    if (access(dataFolder_.c_str(), W_OK) != 0) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

void DesktopCrashAnalyticsService::StartDefaultApp() {
    std::lock_guard lock(mutex_);
    // A second start would find the marker written by the first and report the running session as
    // an unexpected end.
    if (started_) return;
    started_ = true;

    // The marker must be a regular file: a link planted in its place is neither read nor written through.
    const engine::DataFileText previous = engine::ReadDataFile(markerPath_, MAX_MARKER_BYTES);
    // In this branch no marker is written either, so markerWritten_ stays false and the destructor
    // leaves the path alone.
    if (previous.status == engine::DataFileStatus::Refused) {
        engine::Log::Error("Crash analytics: " + markerPath_ + " not used (" + previous.reason +
                           "); sessions are not watched for an unexpected end");
    } else {
        // The marker's presence alone is the evidence: one that exists but cannot be read still
        // counts as an unclean end.
        if (previous.status != engine::DataFileStatus::Missing) {
            previousSessionUnclean_ = true;
            engine::Log::Warning("Crash analytics: the previous session ended unexpectedly");
            if (previous.status != engine::DataFileStatus::Ok)
                engine::Log::Error("Crash analytics: " + markerPath_ + " not read (" + previous.reason + ")");
            // Recorded before the new marker replaces the old one, and ahead of session_start, so
            // the report keeps the order of events.
            Record("unclean_exit", previous.text);
        }
        const std::string marker =
            nlohmann::json{{"started", UtcTimestamp()}, {"pid", int(getpid())}}.dump() + '\n';
        std::string reason;
        markerWritten_ = engine::WriteDataFileAtomically(markerPath_, marker, reason);
        if (!markerWritten_)
            engine::Log::Error("Crash analytics: cannot write " + markerPath_ + " (" + reason + ")");
    }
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
    // Turning collection off silences only the report; the marker and the log messages carry on.
    if (!collectionEnabled_ || !report_.usable()) return;
    nlohmann::json line = {{"time", UtcTimestamp()}, {"event", event}};
    // The old marker's text is stored as a JSON string, not parsed, so damaged content cannot
    // spoil the report line.
    if (!detail.empty()) line["previousSession"] = detail;
    if (!report_.Append(line))
        engine::Log::Error("Crash analytics: cannot write " + report_.path() + " (" + report_.error() + ")");
}

} // namespace platform
