/*
 * Shares a small flag object with the Android activity and clears its flag when the next pause
 * should be let through.
 */
#include "game/services/PausePreventer.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/MissingServiceLog.h"
#include "platform/device/Device.h"

namespace game {

// The callback object is created on every platform, so PreventPause can use it without a null
// check even where nothing is registered.
PausePreventer::PausePreventer(engine::Engine& engine)
    : androidActivityCallbackHandler(std::make_shared<AndroidActivityCallbackHandler>()) {
    if (engine::Application::platform != engine::RuntimePlatform::Android) return;
    auto* device = engine.Service<platform::Device>();
    if (!device) {
        LogMissingServiceOnce("device", "pauses of the activity are not prevented");
        return;
    }
    // The device receives the same shared object, so a later change of its flag reaches the
    // registered callback.
    device->SetActivityCallback(androidActivityCallbackHandler);
    engine::Log::Info("Set callback ok!");
}

void PausePreventer::PreventPause() {
    androidActivityCallbackHandler->pause = false;
    engine::Log::Info(std::string("androidActivityCallbackHandler: ") +
                      (androidActivityCallbackHandler->pause ? "True" : "False"));
}

} // namespace game
