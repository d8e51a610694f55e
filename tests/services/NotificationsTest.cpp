/*
 * Covers the reminder scheduler and the desktop notification service below it. The scheduler asks
 * the service for channels and five reminders, and the service keeps them in notifications.json,
 * shows them when they fall due and saves changes at the end of a frame. Time comes from the
 * fixture's settable clock, and the value given to Tick only decides when that clock is read
 * again. Persistence is checked by opening a second service on the same folder, which sees changes
 * only after EndFrame has written them.
 */
#include "engine/core/Log.h"
#include "game/services/LocalNotificationScheduler.h"
#include "platform/desktop/notifications/DesktopLocalNotificationService.h"
#include "tests/services/EngagementFixture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using platform::DesktopLocalNotificationService;
using platform::LocalDateTime;
using Scheduler = game::LocalNotificationScheduler;

namespace {

// Minutes from a to b, both local civil times.
int64_t MinutesBetween(const LocalDateTime& a, const LocalDateTime& b) {
    using namespace std::chrono;
    // Counts minutes from the calendar date and the time of day without any time zone, so clock
    // changes play no part. From 10 March 21:00 to 11 March 20:30 this gives 1440 + 1230 - 1260 =
    // 1410, or 23 hours 30 minutes. Seconds are ignored.
    auto minutes = [](const LocalDateTime& t) {
        sys_days d{year(t.year) / month(unsigned(t.month)) / day(unsigned(t.day))};
        return d.time_since_epoch().count() * 1440LL + t.hour * 60 + t.minute;
    };
    return minutes(b) - minutes(a);
}

// Tells whether a file was replaced, which comparing its text cannot show when the content is the
// same. A missing file gives 0.
ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Text(const LocalDateTime& t) {
    return DesktopLocalNotificationService::FormatLocalDateTime(t);
}

// The fields are filled by position: title, body, group and delivery time, then no badge, no icons
// and no automatic repeat. A change in their order in the struct has to be followed here.
platform::LocalNotification Reminder(const std::string& body, const LocalDateTime& at) {
    return {"Dribbix", body, "Dribbix_Local_Notification_Channel", at, std::nullopt, "", "", false};
}

// Only the id is set, so two calls give equal channels. The write test relies on that to show that
// setting the same channels again is no change.
platform::NotificationChannel Channel() {
    platform::NotificationChannel channel;
    channel.id = "c";
    return channel;
}

} // namespace

class NotificationsTest : public EngagementFixture {
protected:
    // Both services are provided before a scheduler exists, because its start looks for them in
    // the engine.
    NotificationsTest() {
        engine.ProvideService<platform::LocalClock>(&clock);
        engine.ProvideService<platform::LocalNotificationService>(&notifications);
    }

    /// Creates the scheduler and runs the frames its start waits through.
    Scheduler& StartScheduler() {
        // The reminders are created a few frames after the start, so stepping only one frame would
        // return before they exist.
        auto& scheduler = engine.CreateObject("LocalNotificationScheduler").AddComponent<Scheduler>();
        Frames(5);
        return scheduler;
    }

    // The folder and the clock belong to the base class and are therefore built first. The service
    // keeps following this clock, so a test moves time by changing clock.now.
    DesktopLocalNotificationService notifications{folder.path, clock};
};

// The reminders fall 1, 3, 7, 14 and 30 calendar days after the day of opening, each at its own
// time of day. The hour of opening does not move them: 08:00 and 21:00 give the same list. The
// dates must roll over correctly, for example 31 January plus 30 days is 2 March in 2025 but 1
// March in the leap year 2024.
TEST_F(NotificationsTest, RemindersFallOnLocalCalendarDaysAcrossDayAndMonthBoundaries) {
    struct Case {
        const char* what;
        LocalDateTime openedAt;
        std::vector<std::string> delivery;
        int64_t minutesToFirst;
    };
    const Case cases[] = {
        {"opened at 21:00",
         {2025, 3, 10, 21, 0, 0},
         {"2025-03-11 20:30:00", "2025-03-13 20:42:00", "2025-03-17 20:48:00", "2025-03-24 13:33:00",
          "2025-04-09 13:34:00"},
         23 * 60 + 30},
        {"opened at 08:00",
         {2025, 3, 10, 8, 0, 0},
         {"2025-03-11 20:30:00", "2025-03-13 20:42:00", "2025-03-17 20:48:00", "2025-03-24 13:33:00",
          "2025-04-09 13:34:00"},
         36 * 60 + 30},
        {"opened on 31 January",
         {2025, 1, 31, 10, 0, 0},
         {"2025-02-01 20:30:00", "2025-02-03 20:42:00", "2025-02-07 20:48:00", "2025-02-14 13:33:00",
          "2025-03-02 13:34:00"},
         34 * 60 + 30},
        {"opened on 31 January of a leap year, just before midnight",
         {2024, 1, 31, 23, 59, 59},
         {"2024-02-01 20:30:00", "2024-02-03 20:42:00", "2024-02-07 20:48:00", "2024-02-14 13:33:00",
          "2024-03-01 13:34:00"},
         20 * 60 + 31},
        {"opened on New Year's Eve",
         {2025, 12, 31, 21, 0, 0},
         {"2026-01-01 20:30:00", "2026-01-03 20:42:00", "2026-01-07 20:48:00", "2026-01-14 13:33:00",
          "2026-01-30 13:34:00"},
         23 * 60 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be set before the scheduler starts, since the dates are worked out from the clock
        // at that time.
        clock.now = c.openedAt;
        StartScheduler();
        auto scheduled = notifications.Scheduled();
        // The service carries over from case to case. Finding 5 and not 10 in the second round
        // shows that a start cancels the earlier reminders.
        ASSERT_EQ(scheduled.size(), 5u);
        std::vector<std::string> delivery;
        for (const auto& s : scheduled)
            delivery.push_back(Text(s.notification.deliveryTime));
        EXPECT_EQ(delivery, c.delivery);
        // The minute difference truncates the opening second.
        EXPECT_EQ(MinutesBetween({c.openedAt.year, c.openedAt.month, c.openedAt.day, c.openedAt.hour,
                                  c.openedAt.minute, 0},
                                 scheduled[0].notification.deliveryTime),
                  c.minutesToFirst);
    }
}

TEST_F(NotificationsTest, EachStartReplacesTheRemindersWithFiveRotatedBodies) {
    // What an earlier start left: a pending reminder and a shown one.
    notifications.Schedule(Reminder("old", {2025, 3, 10, 12, 0, 30}));
    notifications.Schedule(Reminder("old", {2025, 4, 1, 9, 0, 0}));
    // The first look at the clock finds the reminder still ahead. The clock then moves to
    // 12:00:31, and a tick two seconds later reads it again and shows the reminder, which leaves
    // one shown and one pending.
    notifications.Tick(0);
    clock.now.second = 31;
    notifications.Tick(2);
    ASSERT_EQ(notifications.Shown().size(), 1u);

    // The helper is not used here because it runs all five frames at once. The test has to look
    // after the first frame, when the old reminders are gone and the new ones are not there yet.
    auto& scheduler = engine.CreateObject("LocalNotificationScheduler").AddComponent<Scheduler>();
    Frames(1);
    EXPECT_TRUE(notifications.Scheduled().empty()) << "cancelled at start, scheduled three frames later";
    EXPECT_TRUE(notifications.Shown().empty());
    Frames(4);

    auto scheduled = notifications.Scheduled();
    ASSERT_EQ(scheduled.size(), 5u);
    // Only the fourth and fifth reminders carry an extra opening sentence. It is cut off below, so
    // the bare bodies can be compared with the original list.
    const std::vector<std::string> prefixes = {"", "", "", "You haven't been around for a while. ",
                                               "We miss you. "};
    std::vector<std::string> bodies;
    for (size_t i = 0; i < scheduled.size(); ++i) {
        const auto& n = scheduled[i].notification;
        EXPECT_EQ(n.title, "Dribbix");
        EXPECT_EQ(n.group, "Dribbix_Local_Notification_Channel");
        EXPECT_FALSE(n.badgeNumber.has_value());
        EXPECT_FALSE(n.autoReschedule);
        ASSERT_TRUE(n.body.starts_with(prefixes[i])) << n.body;
        bodies.push_back(n.body.substr(prefixes[i].size()));
    }
    std::vector<std::string> original(Scheduler::NOTIFICATION_BODIES.begin(),
                                      Scheduler::NOTIFICATION_BODIES.end());
    // The starting point is random, so it is read from the result. The original list is rotated
    // until it begins with the first body received, and then the two must be equal. If the draw
    // starts at the third text, the order is 3, 4, 5, 1, 2.
    auto first = std::find(original.begin(), original.end(), bodies[0]);
    ASSERT_NE(first, original.end());
    std::rotate(original.begin(), first, original.end());
    EXPECT_EQ(bodies, original);

    ASSERT_EQ(notifications.channels().size(), 1u);
    const auto& c = notifications.channels()[0];
    EXPECT_EQ(c.id, "Dribbix_Local_Notification_Channel");
    EXPECT_EQ(c.name, "Default_Game Channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_TRUE(c.showsBadge && !c.showsLights && c.vibrates);
    EXPECT_EQ(c.importance, platform::NotificationImportance::Default);
    EXPECT_EQ(c.style, platform::NotificationStyle::Popup);
    EXPECT_EQ(c.privacy, platform::NotificationPrivacy::Public);
    EXPECT_TRUE(c.vibrationPattern.empty());

    // Every offset comes out, and every result is a rotation.
    std::vector<std::string> texts = {"a", "b", "c", "d", "e"};
    std::set<std::string> firsts;
    // With five equally likely starts, the chance that a given one is missing after 200 draws is
    // 0.8 to the power of 200, far below anything a test run would meet. Each draw is also checked
    // to be a pure rotation, with nothing lost or repeated.
    for (int i = 0; i < 200; ++i) {
        auto rotated = scheduler.GiveMeRandomNotificationBody(texts);
        auto expected = texts;
        std::rotate(expected.begin(), std::find(expected.begin(), expected.end(), rotated[0]),
                    expected.end());
        ASSERT_EQ(rotated, expected);
        firsts.insert(rotated[0]);
    }
    EXPECT_EQ(firsts.size(), 5u);
    // An empty list has no starting point to draw, and it must come back empty instead of failing.
    EXPECT_TRUE(scheduler.GiveMeRandomNotificationBody({}).empty());
}

TEST_F(NotificationsTest, AReminderThatCannotBeCreatedIsLeftOutAndPlayGoesOn) {
    // A manager that refuses the second notification.
    struct RefusingManager : platform::LocalNotificationService {
        std::vector<platform::ScheduledNotification> kept;
        bool Initialize(const std::vector<platform::NotificationChannel>&) override { return true; }
        void CancelAllScheduled() override { kept.clear(); }
        void DismissAllShown() override {}
        int Schedule(const platform::LocalNotification& n) override {
            // The clock is set to 10 March below, so the second reminder, three days on, is the
            // only one due on a 13th. An id of 0 is how a service says that it refused.
            if (n.deliveryTime.day == 13) return 0;
            // The id is taken before the entry is added and the size is returned after it, so both
            // are the same number, beginning with 1.
            kept.push_back({int(kept.size()) + 1, n});
            return int(kept.size());
        }
        std::vector<platform::ScheduledNotification> Scheduled() const override { return kept; }
    } manager;
    // Replaces the fixture's desktop service for this engine, and must come before the scheduler
    // is started.
    engine.ProvideService<platform::LocalNotificationService>(&manager);
    clock.now = {2025, 3, 10, 21, 0, 0};
    engine::LogCapture log;
    StartScheduler();
    // Four of five are kept, which shows that the loop goes on after the refusal and does not stop
    // at the second reminder.
    EXPECT_EQ(manager.kept.size(), 4u);
    EXPECT_EQ(log.Count("could not be created and is left out"), 1);
    EXPECT_FALSE(engine.quitRequested());
}

// Follows three reminders: one already overdue, one that falls due during play and one for the
// next day. Only the second may raise the signal, while the first two both end up in the shown
// list.
TEST_F(NotificationsTest, ADueNotificationIsShownWhileTheGameRunsAndKeptOnDisk) {
    engine::LogCapture log;
    std::vector<std::string> shown;
    auto connection =
        notifications.shown.Connect([&](const platform::LocalNotification& n) { shown.push_back(n.body); });
    clock.now = {2025, 3, 10, 20, 29, 0};
    // Fell due while the game was closed: filed as shown, not put on screen.
    notifications.Schedule(Reminder("missed", {2025, 3, 9, 20, 30, 0}));
    notifications.Schedule(Reminder("due", {2025, 3, 10, 20, 30, 0}));
    notifications.Schedule(Reminder("later", {2025, 3, 11, 20, 30, 0}));
    // The first tick sorts out what was overdue before it, without raising the signal, so the list
    // filled by the callback stays empty although one entry counts as shown.
    notifications.Tick(0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(notifications.Shown().size(), 1u);

    clock.now = {2025, 3, 10, 20, 30, 0};
    // The last reading was at 0, so half a second later the service does not look at the clock
    // again, although the reminder is already due. At 1.0 a full second has passed and it does.
    notifications.Tick(0.5);
    EXPECT_TRUE(shown.empty()) << "the clock is read once per second";
    notifications.Tick(1.0);
    EXPECT_EQ(shown, std::vector<std::string>{"due"});
    EXPECT_TRUE(log.Contains("Notification: Dribbix: due"));
    // A later tick must not show the same reminder twice, because it left the scheduled list when
    // it was shown.
    notifications.Tick(5.0);
    EXPECT_EQ(shown.size(), 1u);
    // Needed before the folder is opened again: until the frame ends, the changes exist only in
    // this object.
    notifications.EndFrame();

    DesktopLocalNotificationService reopened(folder.path, clock);
    ASSERT_EQ(reopened.Scheduled().size(), 1u);
    EXPECT_EQ(reopened.Scheduled()[0].notification.body, "later");
    // The missed reminder and the one shown during play were both saved.
    EXPECT_EQ(reopened.Shown().size(), 2u);
    reopened.DismissAllShown();
    reopened.EndFrame();
    EXPECT_TRUE(DesktopLocalNotificationService(folder.path, clock).Shown().empty());
}

// Runs groups of calls as if each were one frame. The file must stay untouched during the calls,
// and at the end it is replaced only if the content differs from what was read.
TEST_F(NotificationsTest, AFrameChangesTheFileInOneWriteAtItsEndAndOnlyWhenItsContentChanged) {
    notifications.Initialize({Channel()});
    notifications.Schedule(Reminder("kept", {2025, 4, 1, 9, 0, 0}));
    notifications.EndFrame();
    const std::string path = folder.File("notifications.json");
    // The starting content, kept to show at the very end that the changing cases really altered
    // the file.
    const std::string before = ReadFile(path);
    struct Case {
        const char* what;
        std::function<void(DesktopLocalNotificationService&)> calls;
        bool changes;
    };
    const Case cases[] = {
        {"nothing", [](auto&) {}, false},
        {"the same channels again, nothing to cancel or dismiss",
         [](auto& s) {
             s.Initialize({Channel()});
             s.DismissAllShown();
         },
         false},
        {"a cancel, then the same reminder again",
         [](auto& s) {
             s.CancelAllScheduled();
             s.Schedule(Reminder("kept", {2025, 4, 1, 9, 0, 0}));
         },
         true}, // the new reminder has a new id
        {"a start: channels, a cancel and two reminders",
         [](auto& s) {
             s.Initialize({Channel()});
             s.CancelAllScheduled();
             s.Schedule(Reminder("one", {2025, 4, 2, 9, 0, 0}));
             s.Schedule(Reminder("two", {2025, 4, 3, 9, 0, 0}));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case opens a new service on the file as the previous case left it. Reading it back
        // must not count as a change, which the "nothing" case proves.
        DesktopLocalNotificationService service(folder.path, clock);
        const std::string old = ReadFile(path);
        const ino_t oldInode = Inode(path);
        c.calls(service);
        EXPECT_EQ(ReadFile(path), old) << "written at the frame end";
        EXPECT_EQ(Inode(path), oldInode);
        // Taken from memory before the write. The list read back from disk must then have the same
        // entries with the same ids in the same order.
        const auto pending = service.Scheduled();
        service.EndFrame();
        // Saving puts a new file in place of the old one, so a different inode means a write took
        // place and an equal one means none did.
        EXPECT_EQ(Inode(path) != oldInode, c.changes) << "a write replaces the file";
        DesktopLocalNotificationService reread(folder.path, clock);
        ASSERT_EQ(reread.Scheduled().size(), pending.size());
        for (size_t i = 0; i < pending.size(); ++i)
            EXPECT_EQ(reread.Scheduled()[i].id, pending[i].id);
    }
    EXPECT_NE(ReadFile(path), before);
}

TEST_F(NotificationsTest, BadDeliveryTimesAreRefused) {
    // One impossible field in each: 29 February outside a leap year, month 13, hour 24, minute 60
    // and year 0. Each refusal returns 0, stores nothing and logs one message, which gives the
    // five below.
    const LocalDateTime bad[] = {{2025, 2, 29, 20, 30, 0},
                                 {2025, 13, 1, 0, 0, 0},
                                 {2025, 1, 1, 24, 0, 0},
                                 {2025, 1, 1, 23, 60, 0},
                                 {0, 1, 1, 0, 0, 0}};
    engine::LogCapture log;
    for (const auto& time : bad)
        EXPECT_EQ(notifications.Schedule(Reminder("x", time)), 0);
    EXPECT_TRUE(notifications.Scheduled().empty());
    EXPECT_EQ(log.Count("has no valid delivery time"), 5);
}

// Feeds the service files that are broken in different ways. Each must be reported once, what can
// be read must be kept, and the original text must end up in a .damaged copy once the service
// writes.
TEST_F(NotificationsTest, ADamagedFileIsReportedKeptAsideAndItsGoodEntriesSurvive) {
    // A complete entry with a real date. It is placed beside one dated 30 February to show that a
    // single bad entry does not cost its neighbour.
    const std::string good =
        R"({"id":4,"title":"Dribbix","body":"kept","group":"g","delivery":"2025-04-01 20:30:00",)"
        R"("badge":null,"smallIcon":"","largeIcon":"","autoReschedule":false})";
    struct Case {
        const char* what;
        std::string text;
        size_t kept;
    };
    const Case cases[] = {
        {"truncated", "{\"version\":1,\"scheduled\":[", 0},
        {"not an object", "[1,2,3]", 0},
        {"empty", "", 0},
        {"wrong types", R"({"version":1,"scheduled":[{"id":"one","title":5}],"channels":{}})", 0},
        {"an impossible date beside a good entry",
         R"({"version":1,"nextId":2,"scheduled":[)" + good +
             R"(,{"id":5,"title":"x","body":"x","group":"g","delivery":"2025-02-30 20:30:00","badge":null,)"
             R"("smallIcon":"","largeIcon":"","autoReschedule":false}]})",
         1},
        {"a huge id", R"({"version":1,"scheduled":[{"id":99999999999999999999}]})", 0},
        {"larger than 1 MiB", std::string((1 << 20) + 1, ' '), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        WriteFile(dir.File("notifications.json"), c.text);
        engine::LogCapture log;
        DesktopLocalNotificationService service(dir.path, clock);
        EXPECT_EQ(log.Count("is damaged"), 1);
        ASSERT_EQ(service.Scheduled().size(), c.kept);
        EXPECT_FALSE(std::filesystem::exists(dir.File("notifications.json.damaged")))
            << "reading changes nothing";
        int id = service.Schedule(Reminder("x", {2025, 5, 1, 8, 0, 0}));
        // In the case with a surviving entry the file claims nextId 2, although that entry has id
        // 4. The next id therefore has to come from the entries as well, and be 5 or more. In the
        // other cases nothing was read, so any id above 0 will do.
        EXPECT_GT(id, c.kept ? 4 : 0) << "ids never repeat one read from the file";
        service.EndFrame();
        // The first save moves the broken text aside unchanged, byte for byte, before the new file
        // takes its name.
        EXPECT_EQ(ReadFile(dir.File("notifications.json.damaged")), c.text);
        // Read by another service, the new file holds the surviving entries and the one just
        // added, so it is well formed again.
        EXPECT_EQ(DesktopLocalNotificationService(dir.path, clock).Scheduled().size(), c.kept + 1);
    }
}

// A file that cannot be read is not the same as a damaged one, since its content may be perfectly
// good. It must be neither set aside nor reported as damaged, and reminders are held in memory
// only.
TEST_F(NotificationsTest, AFileThatCannotBeReadIsLeftAsItIsAndRemindersLastTheSession) {
    const std::string text = R"({"version":1,"scheduled":[]})";
    struct Case {
        const char* what;
        // Puts the obstacle at the path of the notifications file before the service is built,
        // because the file is read on construction.
        std::function<void(const std::string&)> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"no permission",
         [&](const std::string& path) {
             WriteFile(path, text);
             std::filesystem::permissions(path, std::filesystem::perms::none);
         },
         "Permission denied"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "no permission" && geteuid() == 0) continue; // root reads it anyway
        TempFolder dir;
        const std::string path = dir.File("notifications.json");
        c.plant(path);
        engine::LogCapture log;
        DesktopLocalNotificationService service(dir.path, clock);
        EXPECT_EQ(log.Count(c.reason), 1);
        EXPECT_EQ(log.Count("is damaged"), 0);
        // Scheduling still returns a real id, so the scheduler above sees no failure.
        EXPECT_GT(service.Schedule(Reminder("x", {2025, 5, 1, 8, 0, 0})), 0);
        EXPECT_EQ(service.Scheduled().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        // Only the case without permission has text to compare. Read access is given back first,
        // as otherwise the check could not open the file either.
        if (std::filesystem::is_regular_file(path)) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
            EXPECT_EQ(ReadFile(path), text);
        }
    }
}
