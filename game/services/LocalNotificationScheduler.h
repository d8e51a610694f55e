#pragma once
// The reminders: each start of this component replaces the game's local notifications with five new ones
// spread over the next thirty days, at fixed local times, with the bodies in a random rotation.
#include "engine/core/Component.h"
#include "platform/notifications/LocalNotificationService.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

class LocalNotificationScheduler : public engine::Component {
public:
    static constexpr const char* LocalChannelId = "Dribbix_Local_Notification_Channel";
    static constexpr const char* NOTIFICATION_TITLE = "Dribbix";
    /// The reminder bodies, in their order before rotation.
    static constexpr std::array<const char*, 5> NOTIFICATION_BODIES = {
        "Let's shoot some hoops !",
        "It's time to shoot hoops! Are you ready ?",
        "Gather your friends and beat them all in the Multiplayer Mode !",
        "Place your hoop, relax, and start shooting now !",
        "How many baskets can you score ? Come and show yourself !",
    };

    /// The one channel of the game's notifications, filled when the component is created.
    platform::NotificationChannel c1;

    void Awake() override;
    /// Registers the channel, cancels what is pending, dismisses what is shown, then schedules the five
    /// reminders three frames later.
    void Start() override;

    /// The texts rotated by a random offset r in 0..n-1: element i is texts[(r + i) mod n].
    std::vector<std::string> GiveMeRandomNotificationBody(const std::vector<std::string>& texts);
    /// Schedules the notification for today's local date plus days_after days, at local_hour:minutes:00.
    void SetLocalNotification(const std::string& title, const std::string& body, int days_after,
                              int local_hour, int minutes);
    /// Schedules one notification (no automatic rescheduling). An empty channelId files it under the game's
    /// channel. One that cannot be created is logged and left out.
    void SendNotification(const std::string& title, const std::string& body,
                          const platform::LocalDateTime& deliveryTime, std::optional<int> badgeNumber,
                          const std::string& channelId, const std::string& smallIcon,
                          const std::string& largeIcon);

private:
    void ScheduleReminders();
};

} // namespace game
