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
    void ShowToast(const std::string&) override {}
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    void StartSendRequest(const platform::SendRequest& request) override { requests.push_back(request); }
    void SetActivityCallback(std::shared_ptr<platform::AndroidActivityCallback>) override {}
    void QuitApplication() override {}
    std::string name = "Test Phone";
    bool online = true;
    std::string DeviceName() const override { return name; }
    bool HasInternetConnection() const override { return online; }
};

} // namespace test_support
