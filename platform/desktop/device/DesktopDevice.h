#pragma once
// The phone's system as a desktop stands in for it. Toasts become an overlay message that the front end
// draws for SHORT_TOAST_SECONDS; links open through xdg-open, started by argument list (store links go
// to their web pages, as no store app is installed here), and a link is told as not opened when xdg-open
// fails (no browser or mail program set up); send requests are logged, as nothing here receives them; the
// activity's pause is the window losing the focus or being minimised, which the front end reports.
#include "platform/desktop/device/SpawnedProcesses.h"
#include "platform/device/Device.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

/// Starts a program by argument list; false when it could not be started. exited, when given, runs later
/// from Tick with whether the program ended with status 0.
using ProgramLauncher =
    std::function<bool(const std::vector<std::string>& argv, std::function<void(bool succeeded)> exited)>;

class DesktopDevice final : public Device {
public:
    static constexpr double SHORT_TOAST_SECONDS = 2.0;

    /// quit ends the application's main loop. launcher starts programs (tests record them); by default
    /// they are spawned directly and collected by Tick.
    explicit DesktopDevice(std::function<void()> quit, ProgramLauncher launcher = {});
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    void ShowToast(const std::string& message) override;
    void OpenUrl(const std::string& url, std::function<void(bool opened)> done = {}) override;
    /// Logs the request; false, as no application here receives send requests.
    bool StartSendRequest(const SendRequest& request) override;
    void SetActivityCallback(std::shared_ptr<AndroidActivityCallback> callback) override;
    void QuitApplication() override;
    /// The machine's host name, unless SetDeviceName chose another.
    std::string DeviceName() const override;
    /// A network interface other than loopback is up, or the relay the sessions meet through is on this
    /// machine; never with DRIBBIX_OFFLINE=1 in the environment.
    bool HasInternetConnection() const override;
    /// Tells whether the session relay is on this machine (so phones here reach it without a network).
    void SetRelayOnThisMachine(std::function<bool()> relayOnThisMachine) {
        relayOnThisMachine_ = std::move(relayOnThisMachine);
    }

    /// Names the phone (a command line's --device-name); empty goes back to the host name.
    void SetDeviceName(std::string name) { deviceName_ = std::move(name); }

    /// Takes down an expired toast and collects exited programs; now: game time in seconds.
    void Tick(double now);

    /// The front end reports the window's focus and whether it is minimised; either pauses the activity.
    void SetWindowFocus(bool focused);
    void SetWindowMinimised(bool minimised);
    /// The game is paused with the activity (the front end stops stepping it).
    bool gamePaused() const { return gamePaused_; }
    /// The toast on screen; empty when none.
    const std::string& toast() const { return toast_; }

    /// The link as this machine opens it, or empty when it is refused: only http, https, mailto, market
    /// and itms-apps links without spaces or control characters are opened.
    static std::string DesktopUrlFor(const std::string& url);

private:
    void UpdateActivityPause();

    std::function<void()> quit_;
    ProgramLauncher launcher_;
    SpawnedProcesses spawned_;
    double now_ = 0;
    std::string toast_;
    std::string deviceName_;
    std::function<bool()> relayOnThisMachine_;
    double toastUntil_ = 0;
    std::shared_ptr<AndroidActivityCallback> callback_;
    bool focused_ = true;
    bool minimised_ = false;
    bool activityPaused_ = false;
    bool gamePaused_ = false;
};

/// Creates the desktop device, owned and ticked by the engine's DesktopServiceHost, with quitting
/// bound to engine.Quit(), and provides it as Device.
DesktopDevice& ProvideDesktopDevice(engine::Engine& engine);

} // namespace platform
