#pragma once
// The platform's local notifications: channels, notifications scheduled for a local date and time,
// cancelling what is pending and dismissing what is shown.
// Game code reaches it as engine.Service<platform::LocalNotificationService>().
#include "platform/notifications/LocalClock.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class NotificationImportance { Low, Default, High };
/// How a notification of the channel appears.
enum class NotificationStyle { None, Popup };
/// What the lock screen shows of a notification.
enum class NotificationPrivacy { Public, Private, Secret };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool showsBadge = true;
    bool showsLights = false;
    bool vibrates = true;
    NotificationImportance importance = NotificationImportance::Default;
    NotificationStyle style = NotificationStyle::Popup;
    NotificationPrivacy privacy = NotificationPrivacy::Public;
    /// Milliseconds off, on, off, ...; empty for the system's pattern.
    std::vector<int> vibrationPattern;
};

struct LocalNotification {
    std::string title;
    std::string body;
    /// The group the notification is filed under (the game uses its channel id).
    std::string group;
    LocalDateTime deliveryTime;
    std::optional<int> badgeNumber;
    /// Icon names; empty for the application's own.
    std::string smallIcon;
    std::string largeIcon;
    /// Schedule it again after the device restarts.
    bool autoReschedule = false;
};

struct ScheduledNotification {
    int id = 0;
    LocalNotification notification;
};

class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;
    /// Registers the channels, replacing those registered before. False (logged) when refused.
    virtual bool Initialize(const std::vector<NotificationChannel>& channels) = 0;
    /// Cancels every pending notification of the game.
    virtual void CancelAllScheduled() = 0;
    /// Removes every notification of the game that has been shown.
    virtual void DismissAllShown() = 0;
    /// Schedules the notification; its id (above 0), or 0 (logged) when it could not be created.
    virtual int Schedule(const LocalNotification& notification) = 0;
    /// The pending notifications, earliest delivery first.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

} // namespace platform
