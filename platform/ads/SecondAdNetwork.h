#pragma once
// The second ad network: started with a game id, it loads the placements configured for that game by
// itself and reloads each after it was shown. A show reports one result, on the main thread. Game code
// reaches it as engine.Service<platform::SecondAdNetwork>().
#include <functional>
#include <string>

namespace platform {

/// How a show of the second network ended.
enum class ShowResult {
    Failed,   ///< the video could not be shown
    Skipped,  ///< closed before its end
    Finished, ///< watched to its end
};

class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;

    /// Starts the network for the game id and begins loading its placements.
    virtual void Initialize(const std::string& gameId) = 0;
    /// A video of the placement is loaded and can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    /// Shows the placement's video; result runs once, later, with how it ended (Failed when the placement
    /// is not ready).
    virtual void Show(const std::string& placementId, std::function<void(ShowResult)> result) = 0;
};

} // namespace platform
