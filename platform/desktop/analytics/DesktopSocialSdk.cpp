/*
 * Imitates an SDK with delayed initialisation: Init queues its callback and raises a flag, and the
 * next Tick marks the SDK initialised and runs the queue. Activations are accepted only from then
 * on.
 */
#include "platform/desktop/analytics/DesktopSocialSdk.h"

#include "engine/core/Log.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

namespace platform {

DesktopSocialSdk::DesktopSocialSdk(const std::string& dataFolder)
    : activationsFile_(dataFolder + "/social_activations.jsonl") {}

void DesktopSocialSdk::Init(std::function<void()> onInitComplete) {
    // Even when already initialised the callback arrives on the next tick, never inside this call.
    if (onInitComplete) onInitComplete_.push_back(std::move(onInitComplete));
    // Raised even without a callback, so a plain Init() with an empty function still completes.
    initializing_ = true;
}

void DesktopSocialSdk::Tick(double /*now*/) {
    if (!initializing_) return;
    // Lowered before the callbacks run, so an Init made from one of them raises it again and
    // completes on the following tick.
    initializing_ = false;
    if (!initialized_) engine::Log::Info("Social SDK initialised");
    initialized_ = true;
    // The exchange leaves an empty list behind, so callbacks can queue more without disturbing
    // this loop. They already see IsInitialized() as true and may activate the app.
    for (auto& done : std::exchange(onInitComplete_, {}))
        done();
}

void DesktopSocialSdk::ActivateApp() {
    if (!initialized_) {
        engine::Log::Warning("Social SDK: app activation before initialisation ignored");
        return;
    }
    // Counts accepted activations, whether or not the file can be written.
    ++activations_;
    using namespace std::chrono;
    // Whole seconds since the epoch, unlike the text timestamps of the analytics files.
    int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    if (activationsFile_.usable() && !activationsFile_.Append({{"event", "activate_app"}, {"time", now}}))
        engine::Log::Error("Social SDK: cannot write " + path() + " (" + activationsFile_.error() + ")");
    engine::Log::Info("Social SDK: app activated");
}

} // namespace platform
