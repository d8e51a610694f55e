#pragma once
// A device that records the links and send requests the game hands to the system, and does nothing else.
#include "platform/device/Device.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct RecordingDevice : platform::Device {
    std::vector<std::string> opened;
    std::vector<platform::SendRequest> requests;
    void ShowToast(const std::string& message) override { toasts.push_back(message); }
    std::vector<std::string> toasts;
    /// What the system answers about an opened link and a send request.
    bool linksOpen = true, sendsReceived = true;
    void OpenUrl(const std::string& url, std::function<void(bool)> done) override {
        opened.push_back(url);
        if (done) done(linksOpen);
    }
    bool StartSendRequest(const platform::SendRequest& request) override {
        requests.push_back(request);
        return sendsReceived;
    }
    void SetActivityCallback(std::shared_ptr<platform::AndroidActivityCallback>) override {}
    void QuitApplication() override {}
    std::string name = "Test Phone";
    bool online = true;
    std::string DeviceName() const override { return name; }
    bool HasInternetConnection() const override { return online; }
};

} // namespace test_support
