#pragma once
// Local notifications of this machine. The channels, the pending notifications and those already shown
// are kept in notifications.json in the data folder, rewritten whole through a temporary file (so a
// crash leaves the old or the new file, never half of one) at the end of a frame that changed them: at
// every frame end the file holds what that frame's calls made, in one write (a start cancels and
// schedules several), and it is not rewritten when its content stays the same. A file that is no regular one
// (a link, a FIFO) or cannot be read is left alone: the notifications are then kept for the session only.
// While the game runs, Tick shows each notification when its local delivery time comes: it is logged and
// emitted on `shown` (the front end puts it on screen). Notifications that fell due while the game was not
// running count as delivered then: the first Tick files them as shown without putting them on screen.
#include "engine/core/Signal.h"
#include "platform/notifications/LocalNotificationService.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class DesktopLocalNotificationService final : public LocalNotificationService {
public:
    /// Reads dataFolder/notifications.json when it exists. A damaged file (no JSON, bad entries, over
    /// 1 MiB) is logged, its readable entries are kept, and the file is moved aside to
    /// notifications.json.damaged before it is next written; it is not replaced when that fails.
    /// clock must outlive the service.
    DesktopLocalNotificationService(const std::string& dataFolder, const LocalClock& clock);
    /// Writes what is not written yet.
    ~DesktopLocalNotificationService() override;
    DesktopLocalNotificationService(const DesktopLocalNotificationService&) = delete;
    DesktopLocalNotificationService& operator=(const DesktopLocalNotificationService&) = delete;

    bool Initialize(const std::vector<NotificationChannel>& channels) override;
    void CancelAllScheduled() override;
    void DismissAllShown() override;
    /// 0 (logged) for a delivery time that is no valid date and time.
    int Schedule(const LocalNotification& notification) override;
    std::vector<ScheduledNotification> Scheduled() const override;

    /// Shows the notifications that have come due; looks at the clock once per second of game time (now).
    void Tick(double now);
    /// Writes the file when the frame changed what it holds. A failed write is logged; what it would have
    /// held stays for this session and is written with the next change.
    void EndFrame();

    /// The notifications shown and not dismissed, in the order they were shown.
    std::vector<ScheduledNotification> Shown() const;
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::string& path() const { return path_; }

    /// Emitted on the main thread when a notification is shown while the game runs.
    engine::Signal<const LocalNotification&> shown;

    /// "2025-02-03 20:42:00".
    static std::string FormatLocalDateTime(const LocalDateTime& time);
    /// The time of a text in the form above; nullopt when it is malformed or no valid date and time.
    static std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text);
    /// A real calendar date (31 February is not) with hour 0..23, minute and second 0..59.
    static bool IsValid(const LocalDateTime& time);

private:
    void Load();
    std::string FileText() const;
    void Save();
    void SortScheduled();

    std::string path_;
    const LocalClock& clock_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    std::vector<ScheduledNotification> shown_;
    int nextId_ = 1;
    bool damaged_ = false;     ///< moved aside before the file is next written
    bool sessionOnly_ = false; ///< the file is refused or unreadable: kept in memory, never written
    bool changed_ = false;     ///< changed since the last frame end
    std::string written_;      ///< the file's text as last written or read; empty when unknown
    bool swept_ = false;
    double lastCheck_ = 0;
};

} // namespace platform
