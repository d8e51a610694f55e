/*
 * Turns a fixed plan of five reminders into scheduled local notifications. Awake fills the channel
 * that Start hands to the service; Start then clears the old notifications and, after a short
 * wait, runs the plan. Each entry passes from a day offset and time to a calendar date in
 * SetLocalNotification, and from there to the service in SendNotification. A missing service or
 * clock ends the path early with one logged warning.
 */
#include "game/services/LocalNotificationScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/services/MissingServiceLog.h"
#include "platform/notifications/LocalClock.h"

#include <chrono>

namespace game {
namespace {

// Looks the service up anew on each call, so callers hold no pointer between frames and must
// handle null.
platform::LocalNotificationService* Notifications(engine::Engine& engine) {
    auto* service = engine.Service<platform::LocalNotificationService>();
    if (!service) LogMissingServiceOnce("local notification", "no reminders are scheduled");
    return service;
}

// The local calendar date daysAfter days after now's, at hour:minute:00.
platform::LocalDateTime LocalDateAfter(const platform::LocalDateTime& now, int daysAfter, int hour,
                                       int minute) {
    using namespace std::chrono;
    // The unsigned casts are needed because chrono's month and day are built from unsigned values
    // only.
    year_month_day today{year(now.year), month(unsigned(now.month)), day(unsigned(now.day))};
    // Adding on sys_days counts real days across month and year ends: 30 December plus 3 gives 2
    // January of the next year. Adding to the day field itself would give day 33.
    year_month_day date{sys_days(today) + days(daysAfter)};
    // Hour and minute are copied unchanged, with no time zone conversion, so 20:30 stays 20:30 on
    // the target date.
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), hour, minute, 0};
}

} // namespace

void LocalNotificationScheduler::Awake() {
    // The result is dropped on purpose: the call only makes a missing service show up in the log
    // this early.
    Notifications(engine());
    c1 = platform::NotificationChannel{
        .id = LocalChannelId,
        .name = "Default_Game Channel",
        .description = "Generic notifications",
        .showsBadge = true,
        .showsLights = false,
        .vibrates = true,
        .importance = platform::NotificationImportance::Default,
        .style = platform::NotificationStyle::Popup,
        .privacy = platform::NotificationPrivacy::Public,
        .vibrationPattern = {},
    };
}

// Clearing comes before scheduling, so repeated starts do not pile up copies of the same five
// reminders.
void LocalNotificationScheduler::Start() {
    platform::LocalNotificationService* manager = Notifications(engine());
    if (!manager) return;
    // c1 must already be filled here, which Awake has done by the time Start runs.
    manager->Initialize({c1});
    manager->CancelAllScheduled();
    manager->DismissAllShown();
    // The lambda takes the component as a parameter instead of capturing it: a coroutine keeps its
    // parameters in its own frame, while captures would vanish with the temporary lambda at the
    // first wait.
    StartTask([](LocalNotificationScheduler& self) -> engine::Task {
        for (int frame = 0; frame < 3; ++frame)
            co_await engine::NextFrame{};
        self.ScheduleReminders();
    }(*this));
}

void LocalNotificationScheduler::ScheduleReminders() {
    // The calls below read b[0] to b[4], so NOTIFICATION_BODIES must keep at least five entries.
    std::vector<std::string> b =
        GiveMeRandomNotificationBody({NOTIFICATION_BODIES.begin(), NOTIFICATION_BODIES.end()});
    // The last three arguments are days, hour and minute: 1, 20, 30 means tomorrow at 20:30.
    SetLocalNotification(NOTIFICATION_TITLE, b[0], 1, 20, 30);
    SetLocalNotification(NOTIFICATION_TITLE, b[1], 3, 20, 42);
    SetLocalNotification(NOTIFICATION_TITLE, b[2], 7, 20, 48);
    // The added opening belongs to the 14-day slot, not to a body, so each of the texts can follow
    // it.
    SetLocalNotification(NOTIFICATION_TITLE, "You haven't been around for a while. " + b[3], 14, 13, 33);
    SetLocalNotification(NOTIFICATION_TITLE, "We miss you. " + b[4], 30, 13, 34);
}

// A rotation keeps the cyclic order and uses each text once, so the five reminders never repeat a
// body. With five texts and offset 3 the result holds texts 3, 4, 0, 1, 2.
std::vector<std::string>
LocalNotificationScheduler::GiveMeRandomNotificationBody(const std::vector<std::string>& texts) {
    int n = int(texts.size());
    // An empty list leaves here, before a random number is asked for from an empty range.
    if (n == 0) return {};
    int offset = engine().random().Range(0, n);
    std::vector<std::string> rotated;
    rotated.reserve(texts.size());
    for (int i = 0; i < n; ++i)
        rotated.push_back(texts[size_t((offset + i) % n)]);
    return rotated;
}

void LocalNotificationScheduler::SetLocalNotification(const std::string& title, const std::string& body,
                                                      int days_after, int local_hour, int minutes) {
    auto* clock = engine().Service<platform::LocalClock>();
    if (!clock) {
        LogMissingServiceOnce("local clock", "no reminders are scheduled");
        return;
    }
    // The clock is read for each reminder separately, and its date is the base to which days_after
    // is added.
    SendNotification(title, body, LocalDateAfter(clock->Now(), days_after, local_hour, minutes), std::nullopt,
                     LocalChannelId, "", "");
}

void LocalNotificationScheduler::SendNotification(const std::string& title, const std::string& body,
                                                  const platform::LocalDateTime& deliveryTime,
                                                  std::optional<int> badgeNumber,
                                                  const std::string& channelId, const std::string& smallIcon,
                                                  const std::string& largeIcon) {
    platform::LocalNotificationService* manager = Notifications(engine());
    if (!manager) return;
    platform::LocalNotification notification{
        .title = title,
        .body = body,
        .group = channelId.empty() ? std::string(LocalChannelId) : channelId,
        .deliveryTime = deliveryTime,
        .badgeNumber = badgeNumber,
        .smallIcon = smallIcon,
        .largeIcon = largeIcon,
        .autoReschedule = false,
    };
    // A reminder that cannot be created is not worth ending the game for: the others still go out.
    if (manager->Schedule(notification) == 0)
        engine::Log::Error("Reminder \"" + body + "\" could not be created and is left out");
}

} // namespace game
