/*
 * Handles the options window's actions: the store page and support mail links, and sharing the
 * game as text. Sharing runs as a task that ends once the app has the focus, which the device
 * service reports through a signal; isProcessing keeps a second share from starting meanwhile.
 */
#include "game/ui/OptionsWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/LocalizedToast.h"
#include "game/services/StoreConfiguration.h"
#include "game/services/StoreLinks.h"
#include "platform/device/Device.h"

#include <string>

namespace game {
namespace {

platform::Device* DeviceOf(engine::Engine& engine) {
    auto* device = engine.Service<platform::Device>();
    if (!device) engine::Log::Warning("No device service: the options window cannot reach the system");
    return device;
}

} // namespace

void OptionsWindow::Awake() {
    if (auto* device = engine().Service<platform::Device>())
        focus_ = device->focusChanged.Connect([this](bool focus) { OnApplicationFocus(focus); });
}

// Clears the mark even if a share is still waiting for the focus, so a reopened window can share
// again.
void OptionsWindow::OnDisable() {
    isProcessing = false;
}

// The connected callback captures this, so it must not outlive the window.
void OptionsWindow::OnDestroy() {
    focus_.Disconnect();
}

void OptionsWindow::OnApplicationFocus(bool focus) {
    isFocus = focus;
}

void OptionsWindow::RateTheApp() {
    OpenLinkAndTell(engine(), StorePageUrl(), OPENING_STORE_PAGE_KEY, STORE_PAGE_NOT_OPENED_KEY);
}

void OptionsWindow::ContactUs_Email() {
    OpenLinkAndTell(engine(), SupportMailUrl(), OPENING_MAIL_KEY, MAIL_NOT_OPENED_KEY);
}

void OptionsWindow::ShareText() {
    if (isProcessing) return;
    StartTask(ShareTextInAndroid());
}

engine::Task OptionsWindow::ShareTextInAndroid() {
    isProcessing = true;
    // The send request is Android's; elsewhere the flow only waits for the focus.
    bool received = false;
    if (engine::Application::platform == engine::RuntimePlatform::Android) {
        if (auto* device = DeviceOf(engine())) {
            platform::SendRequest request;
            request.type = "text/plain";
            request.subject = SHARE_SUBJECT;
            request.text = std::string("market://details?id=") + StoreConfiguration::packageName;
            request.chooserTitle = SHARE_TITLE;
            received = device->StartSendRequest(request);
        }
    }
    // received stays false off Android, without a device service, or when the request is refused;
    // all three show the "not available" message.
    ShowLocalizedToast(engine(), received ? SHARING_KEY : SHARE_NOT_AVAILABLE_KEY);
    // The wait follows the outcome of the request in no way: a refused share also holds
    // isProcessing until isFocus is true.
    co_await engine::WaitUntil{[this] { return isFocus; }};
    isProcessing = false;
}

} // namespace game
