/*
 * Answers the game's calls to the phone system with desktop means and keeps the pause state that
 * follows the window. Calls take effect at once, but Tick supplies the clock that times toasts and
 * runs the exit callbacks that finish OpenUrl, so it has to be called regularly. The window
 * setters share focused_ and minimised_, from which UpdateActivityPause derives a single pause,
 * told to listeners only when it changes.
 */
#include "platform/desktop/device/DesktopDevice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/desktop/DesktopServiceHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr size_t MAX_URL_BYTES = 4096;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

DesktopDevice::DesktopDevice(std::function<void()> quit, ProgramLauncher launcher)
    : quit_(std::move(quit)), launcher_(std::move(launcher)) {
    // The default launcher holds a pointer to this device, so the device must stay at its address;
    // the header's deleted copy operations see to that.
    if (!launcher_)
        launcher_ = [this](const std::vector<std::string>& argv, std::function<void(bool)> exited) {
            return spawned_.Spawn(argv, std::move(exited));
        };
}

void DesktopDevice::ShowToast(const std::string& message) {
    engine::Log::Info("Toast: " + message);
    toast_ = message;
    // Counts from the last Tick: with now_ at 10.0 the toast goes in the first Tick at 12.0 or
    // later. A second toast replaces the first and gets its own full time.
    toastUntil_ = now_ + SHORT_TOAST_SECONDS;
}

std::string DesktopDevice::DesktopUrlFor(const std::string& url) {
    if (url.empty() || url.size() > MAX_URL_BYTES) return {};
    // Bytes are compared as unsigned, so those from 0x80 up, as in UTF-8 text, pass instead of
    // counting as negative.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return {};
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The rest keeps its case, as paths may depend on it. For a market link with the rest
    // //details?id=Abc, dropping two characters leaves details?id=Abc to follow the store page's
    // path.
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return scheme + ":" + rest;
    // No store application on a desktop: its links go to the stores' web pages.
    if (scheme == "market" && rest.starts_with("//"))
        return "https://play.google.com/store/apps/" + rest.substr(2);
    if (scheme == "itms-apps" && rest.starts_with("//")) return "https:" + rest;
    return {};
}

void DesktopDevice::OpenUrl(const std::string& url, std::function<void(bool opened)> done) {
    const std::string desktopUrl = DesktopUrlFor(url);
    if (desktopUrl.empty()) {
        engine::Log::Error("Link not opened: only http, https, mailto, market and itms-apps links without "
                           "spaces are opened, not " +
                           Quoted(url));
        if (done) done(false);
        return;
    }
    engine::Log::Info("Opening link " + desktopUrl);
    // xdg-open ends with an error when no program is set up for the link's kind.
    auto exited = [desktopUrl, done](bool succeeded) {
        if (!succeeded)
            engine::Log::Warning("Link not opened, no program on this machine took it: " + desktopUrl);
        if (done) done(succeeded);
    };
    // The lambda took a copy of done, so the failure branch can still call this one. A launcher
    // that returns false must not run exited as well, or done would be told twice.
    if (!launcher_({"xdg-open", desktopUrl}, std::move(exited))) {
        engine::Log::Warning("Link not opened, xdg-open is not available: " + desktopUrl);
        if (done) done(false);
    }
}

bool DesktopDevice::StartSendRequest(const SendRequest& request) {
    std::string line = "Send request: type " + Quoted(request.type) + ", subject " + Quoted(request.subject) +
                       ", title " + Quoted(request.title) + ", text " + Quoted(request.text);
    if (!request.targetPackage.empty()) line += ", only to " + request.targetPackage;
    line += request.chooserTitle.empty() ? ", started directly"
                                         : ", through the chooser " + Quoted(request.chooserTitle);
    engine::Log::Info(line);
    return false;
}

void DesktopDevice::SetActivityCallback(std::shared_ptr<AndroidActivityCallback> callback) {
    callback_ = std::move(callback);
}

void DesktopDevice::QuitApplication() {
    engine::Log::Info("Quitting the application");
    if (quit_) quit_();
}

std::string DesktopDevice::DeviceName() const {
    if (!deviceName_.empty()) return deviceName_;
    // One byte less than the buffer is offered, so the zeroed last byte ends the name even when it
    // is cut.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "<unknown>";
    return host;
}

bool DesktopDevice::HasInternetConnection() const {
    if (const char* offline = std::getenv("DRIBBIX_OFFLINE"); offline && std::strcmp(offline, "1") == 0)
        return false;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    bool up = false;
    // An interface without an address does not count. Flags alone decide; no host is contacted.
    for (const ifaddrs* i = interfaces; i && !up; i = i->ifa_next)
        up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) &&
             !(i->ifa_flags & IFF_LOOPBACK);
    ::freeifaddrs(interfaces);
    return up || (relayOnThisMachine_ && relayOnThisMachine_());
}

void DesktopDevice::Tick(double now) {
    // Set before Reap, whose callbacks may show a toast that must be timed from this frame.
    now_ = now;
    if (!toast_.empty() && now >= toastUntil_) toast_.clear();
    spawned_.Reap();
}

void DesktopDevice::SetWindowFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    focusChanged.Emit(focused);
    UpdateActivityPause();
}

void DesktopDevice::SetWindowMinimised(bool minimised) {
    if (minimised == minimised_) return;
    minimised_ = minimised;
    UpdateActivityPause();
}

void DesktopDevice::UpdateActivityPause() {
    const bool paused = !focused_ || minimised_;
    // Losing the focus and then being minimised is one pause, and it ends only when both are
    // undone.
    if (paused == activityPaused_) return;
    activityPaused_ = paused;
    if (paused) {
        // The registered callback may let this one pause pass (a full-screen ad over the game).
        gamePaused_ = !callback_ || callback_->shouldPause();
        engine::Log::Info(gamePaused_ ? "Activity paused" : "Activity paused, the game goes on");
        if (gamePaused_) applicationPause.Emit(true);
        return;
    }
    engine::Log::Info("Activity resumed");
    // Listeners hear of a resume only if they heard of the pause; when the callback let the game
    // go on, neither is sent.
    const bool wasPaused = gamePaused_;
    gamePaused_ = false;
    if (wasPaused) applicationPause.Emit(false);
    // The local copy keeps the callback alive should onPauseFinished replace it through
    // SetActivityCallback. It is called even when the game was not paused.
    if (auto callback = callback_) callback->onPauseFinished();
}

DesktopDevice& ProvideDesktopDevice(engine::Engine& engine) {
    auto& device = engine.System<DesktopServiceHost>().Add<DesktopDevice>([&engine] { engine.Quit(); });
    engine.ProvideService<Device>(&device);
    return device;
}

} // namespace platform
