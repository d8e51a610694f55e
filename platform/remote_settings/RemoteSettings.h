#pragma once
// The platform's remote settings: tuning values fetched from elsewhere, read by key with a default for
// a key that is missing. Game code reaches it as engine.Service<platform::RemoteSettings>().
#include "engine/core/Signal.h"

#include <string>

namespace platform {

class RemoteSettings {
public:
    virtual ~RemoteSettings() = default;

    /// The integer under key; defaultValue when the key is missing or holds no integer.
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    /// The number under key; defaultValue when the key is missing.
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;

    /// New values have arrived (on the main thread).
    engine::Signal<> updated;
};

} // namespace platform
