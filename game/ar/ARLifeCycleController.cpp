/*
 * Turns the tracking service's status into the screen timeout and, on a fatal status, one toast
 * followed by a delayed quit. The check does not schedule itself: a scene has to call
 * _UpdateApplicationLifecycle each frame. A platform without the service counts as status None, so
 * the screen may sleep.
 */
#include "game/ar/ARLifeCycleController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/ar/MakeThisSingleton.h"
#include "platform/ar/ARTrackingService.h"
#include "platform/device/Device.h"

namespace game {

void ARLifeCycleController::Awake() {
    MakeThisSingleton(*this);
}

void ARLifeCycleController::Start() {
    engine::Log::Info("On Start Life Cycle");
}

void ARLifeCycleController::_UpdateApplicationLifecycle() {
    if (engine().System<engine::Input>().GetKey(engine::Key::Back)) {
        Quit();
        return;
    }
    const auto* service = engine().Service<platform::ARTrackingService>();
    const platform::ARSessionStatus status = service ? service->status() : platform::ARSessionStatus::None;
    engine().screen().sleepTimeout =
        status == platform::ARSessionStatus::Tracking ? engine::Screen::NEVER_SLEEP : SCREEN_SLEEP_SECONDS;
    // The back key and the sleep timeout above stay live while a quit is pending; only the toast
    // and its quit are held to one.
    if (m_IsQuitting) return;

    const char* message = nullptr;
    if (status == platform::ARSessionStatus::ErrorPermissionNotGranted)
        message = PERMISSION_MESSAGE;
    else if (platform::IsError(status))
        message = CONNECTION_MESSAGE;
    if (!message) return;
    _ShowAndroidToastMessage(message);
    m_IsQuitting = true;
    // The delay gives the toast half a second on screen before the application goes.
    Invoke([this] { Quit(); }, QUIT_DELAY_SECONDS);
}

void ARLifeCycleController::_ShowAndroidToastMessage(const std::string& message) {
    auto* device = engine().Service<platform::Device>();
    if (!device) return;
    device->ShowToast(message);
}

void ARLifeCycleController::Quit() {
    if (auto* device = engine().Service<platform::Device>())
        device->QuitApplication();
    else
        engine().Quit();
}

} // namespace game
