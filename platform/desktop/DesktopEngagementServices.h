#pragma once
// The desktop services that keep players coming back and report on them: leaderboards, analytics, the
// crash-and-analytics service, the social SDK, the local clock and local notifications, all with their
// state in one data folder. The engine's DesktopServiceHost owns them and ticks them at every frame start.
#include "engine/core/Signal.h"
#include "platform/desktop/analytics/DesktopAnalyticsService.h"
#include "platform/desktop/analytics/DesktopCrashAnalyticsService.h"
#include "platform/desktop/analytics/DesktopSocialSdk.h"
#include "platform/desktop/leaderboard/DesktopLeaderboardService.h"
#include "platform/desktop/notifications/DesktopLocalClock.h"
#include "platform/desktop/notifications/DesktopLocalNotificationService.h"

#include <string>

namespace engine {
class Engine;
}

namespace platform {

class DesktopEngagementServices {
public:
    /// leaderboardUser: the name the leaderboards sign in with; empty for the operating system's user name.
    /// A notification shown while the game runs becomes a toast of the engine's Device service, when there
    /// is one.
    DesktopEngagementServices(engine::Engine& engine, const std::string& dataFolder,
                              std::string leaderboardUser);

    /// Delivers the services' later completions and due notifications. now: game time in seconds.
    void Tick(double now);
    /// Stores what the frame reported, in one commit per store, and the frame's notification changes.
    void EndFrame();

    DesktopLocalClock clock;
    DesktopLeaderboardService leaderboard;
    DesktopAnalyticsService analytics;
    DesktopCrashAnalyticsService crashAnalytics;
    DesktopSocialSdk socialSdk;
    DesktopLocalNotificationService notifications;

private:
    engine::Connection notificationToasts_;
};

/// Creates the services in dataFolder, hands them to the engine's DesktopServiceHost (which keeps them as
/// long as the engine) and provides their interfaces to the engine.
DesktopEngagementServices& ProvideDesktopEngagementServices(engine::Engine& engine,
                                                            const std::string& dataFolder,
                                                            std::string leaderboardUser = {});

} // namespace platform
