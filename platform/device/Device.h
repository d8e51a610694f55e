#pragma once
// What the game asks of the phone's own system (Android integration): short toasts, links opened by the
// system, send requests, the activity's pause and focus, quitting. Game code reaches it as
// engine.Service<platform::Device>(); notifications arrive on the main thread.
#include "engine/core/Signal.h"
#include "platform/device/AndroidActivityCallback.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

/// A request to hand something to another application (Android's send action).
struct SendRequest {
    std::string type; ///< MIME type, e.g. "text/plain"
    std::string subject;
    std::string title;
    std::string text;
    std::string targetPackage; ///< the only application that may receive it; empty for any
    std::string chooserTitle; ///< shown through the system chooser under this title; empty starts it directly
};

class Device {
public:
    virtual ~Device() = default;

    /// Shows the message briefly over the game (Android's short toast).
    virtual void ShowToast(const std::string& message) = 0;
    /// Hands a store, web or mail link to the system. done, when given, runs once on the main thread,
    /// perhaps later, with whether a program took the link (true at once where the system does not say).
    virtual void OpenUrl(const std::string& url, std::function<void(bool opened)> done = {}) = 0;
    /// Starts the send request; false when nothing on this device can receive it.
    virtual bool StartSendRequest(const SendRequest& request) = 0;
    /// The activity asks this callback at every pause, replacing the one registered before; null removes it.
    virtual void SetActivityCallback(std::shared_ptr<AndroidActivityCallback> callback) = 0;
    /// Ends the application.
    virtual void QuitApplication() = 0;
    /// The name the phone's owner gave it (the system's device name); "<unknown>" when it has none.
    virtual std::string DeviceName() const = 0;
    /// Any internet connection: mobile data or a local network.
    virtual bool HasInternetConnection() const = 0;

    /// true when the game pauses with the activity, false when it runs again.
    engine::Signal<bool> applicationPause;
    /// The application gained (true) or lost (false) the focus.
    engine::Signal<bool> focusChanged;
};

} // namespace platform
