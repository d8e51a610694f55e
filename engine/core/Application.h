#pragma once
// What the platform reports about the running application. The front end sets it at launch;
// tests set what they need. Each phone of a multi-phone process has its own (game's PhoneContext).
#include <string>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer };

struct Application {
    /// The application version text, e.g. "1.4.2" (the build's project version).
    static inline std::string version = "0";
    static inline RuntimePlatform platform = RuntimePlatform::Android;
    /// Folder of the game's persistent files (preferences, logs, services' state).
    static inline std::string dataPath;
};

} // namespace engine
