#pragma once
// The social SDK of this machine: initialisation completes on the next Tick, as it would after the
// phone SDK's round trip, and every app activation is appended as one JSON line to
// social_activations.jsonl in the data folder.
#include "platform/analytics/SocialSdk.h"
#include "platform/desktop/analytics/JsonLinesFile.h"

#include <string>
#include <vector>

namespace platform {

class DesktopSocialSdk final : public SocialSdk {
public:
    explicit DesktopSocialSdk(const std::string& dataFolder);

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    /// Refused (logged) before initialisation, as by the phone SDK.
    void ActivateApp() override;

    /// Completes a pending initialisation. now: game time in seconds (unused: it completes on the next tick).
    void Tick(double now);

    int activations() const { return activations_; }
    const std::string& path() const { return activationsFile_.path(); }

private:
    JsonLinesFile activationsFile_;
    bool initializing_ = false;
    bool initialized_ = false;
    int activations_ = 0;
    std::vector<std::function<void()>> onInitComplete_;
};

} // namespace platform
