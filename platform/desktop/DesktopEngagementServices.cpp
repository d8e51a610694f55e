/*
 * Builds a group of services over one data folder and passes the host's frame calls on to the
 * members that need them. ProvideDesktopEngagementServices creates the group inside the host, then
 * registers its members under their interfaces.
 */
#include "platform/desktop/DesktopEngagementServices.h"

#include "engine/core/Engine.h"
#include "platform/desktop/DesktopServiceHost.h"
#include "platform/device/Device.h"

namespace platform {

// notifications is built with clock, so clock must stay declared before it in the class: members
// are constructed in declaration order.
DesktopEngagementServices::DesktopEngagementServices(engine::Engine& engine, const std::string& dataFolder,
                                                     std::string leaderboardUser)
    : leaderboard(dataFolder, std::move(leaderboardUser)), analytics(dataFolder), crashAnalytics(dataFolder),
      socialSdk(dataFolder), notifications(dataFolder, clock) {
    // Looked up when shown, so the device may be provided before or after these services.
    notificationToasts_ = notifications.shown.Connect([&engine](const LocalNotification& n) {
        // Without a Device the toast is skipped. Title "A" and body "B" show as "A: B".
        if (auto* device = engine.Service<Device>()) device->ShowToast(n.title + ": " + n.body);
    });
}

void DesktopEngagementServices::Tick(double now) {
    leaderboard.Tick(now);
    socialSdk.Tick(now);
    notifications.Tick(now);
}

void DesktopEngagementServices::EndFrame() {
    leaderboard.StoreQueuedReports();
    notifications.EndFrame();
}

DesktopEngagementServices& ProvideDesktopEngagementServices(engine::Engine& engine,
                                                            const std::string& dataFolder,
                                                            std::string leaderboardUser) {
    // The host holds the group through a shared_ptr, so this reference and the pointers registered
    // below stay valid when its list grows.
    auto& services = engine.System<DesktopServiceHost>().Add<DesktopEngagementServices>(
        engine, dataFolder, std::move(leaderboardUser));
    engine.ProvideService<LocalClock>(&services.clock);
    engine.ProvideService<LeaderboardService>(&services.leaderboard);
    engine.ProvideService<AnalyticsService>(&services.analytics);
    engine.ProvideService<CrashAnalyticsService>(&services.crashAnalytics);
    engine.ProvideService<SocialSdk>(&services.socialSdk);
    engine.ProvideService<LocalNotificationService>(&services.notifications);
    return services;
}

} // namespace platform
