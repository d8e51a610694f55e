/*
 * Keeps a process-wide set of service names already reported, so that repeated lookups of a
 * missing service give one warning.
 */
#include "game/services/MissingServiceLog.h"

#include "engine/core/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace game {

void LogMissingServiceOnce(std::string_view serviceName, std::string_view skipped) {
    // One lock covers both the check and the insertion, so two threads cannot both report the same
    // name.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    // Only the name counts: "device" is reported by both PausePreventer and RateUsController, and
    // whichever comes first decides the text logged.
    if (reported.contains(serviceName)) return;
    reported.emplace(serviceName);
    engine::Log::Warning("No " + std::string(serviceName) + " service: " + std::string(skipped));
}

} // namespace game
