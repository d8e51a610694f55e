#pragma once
// The social SDK, which the game only starts: initialise it once, then report app activations.
// Game code reaches it as engine.Service<platform::SocialSdk>().
#include <functional>

namespace platform {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// Initialises the SDK; onInitComplete runs later on the main thread, once it is initialised.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    /// Reports that the app was activated (brought to the front or started).
    virtual void ActivateApp() = 0;
};

} // namespace platform
