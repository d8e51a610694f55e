/*
 * Keeps reminders and their channels in memory, mirrors them to a JSON file in the data folder,
 * and announces reminders once the local clock reaches their delivery time. Construction loads the
 * file; later calls change the lists and set changed_, which EndFrame turns into at most one save.
 * Tick has to be called regularly, since it alone moves due entries from scheduled_ to shown_ and
 * emits the signal. What Load learns about the file, held in damaged_ and sessionOnly_, decides
 * how Save may treat it.
 */
#include "platform/desktop/notifications/DesktopLocalNotificationService.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// Load marks a file with any other version as damaged: entries that still parse are used, and the
// original is set aside before the next write.
constexpr int FILE_VERSION = 1;
// A few hundred reminders at most; anything far larger is not a file of ours.
constexpr size_t MAX_FILE_BYTES = 1 << 20;
// Game seconds between two looks at the clock: reminders are set to the minute.
constexpr double CHECK_INTERVAL_SECONDS = 1.0;

// These three tables are indexed by the enum's integer value when writing, and the index is cast
// back to the enum when reading, so their order has to follow the enumerators. The names are
// stored in the file: renaming one makes channels saved under the old name unreadable.
constexpr const char* IMPORTANCE_NAMES[] = {"Low", "Default", "High"};
constexpr const char* STYLE_NAMES[] = {"None", "Popup"};
constexpr const char* PRIVACY_NAMES[] = {"Public", "Private", "Secret"};

// The match is exact, case included. A missing field arrives here as JSON null from the callers'
// default and fails the string test.
template <class E, size_t N> std::optional<E> EnumFromName(const json& value, const char* const (&names)[N]) {
    if (!value.is_string()) return std::nullopt;
    for (size_t i = 0; i < N; ++i)
        if (value.get<std::string>() == names[i]) return E(i);
    return std::nullopt;
}

// Field readers that refuse a missing field or a wrong type.
std::optional<std::string> TextField(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<bool> BoolField(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<int> IntField(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // Read as 64 bits first so the range can be tested before narrowing: 3000000000 is refused
    // instead of turning into some other int.
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return int(v);
}

json ChannelToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"showsBadge", c.showsBadge},
            {"showsLights", c.showsLights},
            {"vibrates", c.vibrates},
            {"importance", IMPORTANCE_NAMES[int(c.importance)]},
            {"style", STYLE_NAMES[int(c.style)]},
            {"privacy", PRIVACY_NAMES[int(c.privacy)]},
            {"vibrationPattern", c.vibrationPattern}};
}

std::optional<NotificationChannel> ChannelFromJson(const json& j) {
    // This test has to come first, because json::value() below throws when called on anything but
    // an object.
    if (!j.is_object()) return std::nullopt;
    auto id = TextField(j, "id"), name = TextField(j, "name"), description = TextField(j, "description");
    auto badge = BoolField(j, "showsBadge"), lights = BoolField(j, "showsLights"),
         vibrates = BoolField(j, "vibrates");
    auto importance = EnumFromName<NotificationImportance>(j.value("importance", json()), IMPORTANCE_NAMES);
    auto style = EnumFromName<NotificationStyle>(j.value("style", json()), STYLE_NAMES);
    auto privacy = EnumFromName<NotificationPrivacy>(j.value("privacy", json()), PRIVACY_NAMES);
    auto pattern = j.find("vibrationPattern");
    if (!id || !name || !description || !badge || !lights || !vibrates || !importance || !style || !privacy ||
        pattern == j.end() || !pattern->is_array())
        return std::nullopt;
    // Filled by position, so the order must match the struct's declaration. The three bools in a
    // row would still compile if swapped.
    NotificationChannel c{*id,       *name,       *description, *badge,   *lights,
                          *vibrates, *importance, *style,       *privacy, {}};
    for (const json& step : *pattern) {
        // One bad step refuses the whole channel; 0 and 60000 are both still accepted.
        if (!step.is_number_integer() || step.get<int64_t>() < 0 || step.get<int64_t>() > 60000)
            return std::nullopt;
        c.vibrationPattern.push_back(step.get<int>());
    }
    return c;
}

json NotificationToJson(const ScheduledNotification& s) {
    const LocalNotification& n = s.notification;
    return {{"id", s.id},
            {"title", n.title},
            {"body", n.body},
            {"group", n.group},
            {"delivery", DesktopLocalNotificationService::FormatLocalDateTime(n.deliveryTime)},
            {"badge", n.badgeNumber ? json(*n.badgeNumber) : json()},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"autoReschedule", n.autoReschedule}};
}

// All or nothing like the channel reader, except that the badge may be absent. Ids must be
// positive because Schedule returns 0 for a refusal.
std::optional<ScheduledNotification> NotificationFromJson(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto id = IntField(j, "id");
    auto title = TextField(j, "title"), body = TextField(j, "body"), group = TextField(j, "group");
    auto delivery = TextField(j, "delivery");
    auto small = TextField(j, "smallIcon"), large = TextField(j, "largeIcon");
    auto reschedule = BoolField(j, "autoReschedule");
    if (!id || *id <= 0 || !title || !body || !group || !delivery || !small || !large || !reschedule)
        return std::nullopt;
    auto time = DesktopLocalNotificationService::ParseLocalDateTime(*delivery);
    if (!time) return std::nullopt;
    std::optional<int> badge;
    // Null, which is what the writer stores for no badge, and a missing field both mean no badge;
    // a value of the wrong type refuses the entry.
    if (auto it = j.find("badge"); it != j.end() && !it->is_null()) {
        badge = IntField(j, "badge");
        if (!badge) return std::nullopt;
    }
    return ScheduledNotification{*id, {*title, *body, *group, *time, badge, *small, *large, *reschedule}};
}

// Reads a list of entries, keeping the readable ones; false when any was unreadable.
template <class T, class F>
bool ReadList(const json& root, const char* name, std::vector<T>& out, F&& parse) {
    auto it = root.find(name);
    // A list that is absent counts as empty, not as damage; one that is present but not an array
    // does count.
    if (it == root.end()) return true;
    if (!it->is_array()) return false;
    bool clean = true;
    for (const json& entry : *it) {
        if (auto value = parse(entry))
            out.push_back(*value);
        else
            clean = false;
    }
    return clean;
}

} // namespace

std::string DesktopLocalNotificationService::FormatLocalDateTime(const LocalDateTime& t) {
    char text[40];
    // Schedule also formats invalid times for its error message, and six extreme ints could exceed
    // 40 characters; snprintf then cuts the text but still terminates it.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<LocalDateTime> DesktopLocalNotificationService::ParseLocalDateTime(const std::string& text) {
    LocalDateTime t;
    char end = 0;
    // The fixed form has 19 characters, as in "2024-03-09 08:05:00". The trailing %c catches
    // leftovers: "2024-3-9 8:05:00xxx" is also 19 long, but x fills a seventh field, so the count
    // is not 6.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day,
                                         &t.hour, &t.minute, &t.second, &end) != 6)
        return std::nullopt;
    if (!IsValid(t)) return std::nullopt;
    return t;
}

bool DesktopLocalNotificationService::IsValid(const LocalDateTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 ||
        t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    using namespace std::chrono;
    // Catches days the month lacks, such as 30 February. The range test above must run first,
    // since the chrono types store small integers and could turn an oversized value into a valid
    // one.
    return year_month_day{year(t.year), month(unsigned(t.month)), day(unsigned(t.day))}.ok();
}

DesktopLocalNotificationService::DesktopLocalNotificationService(const std::string& dataFolder,
                                                                 const LocalClock& clock)
    : path_(dataFolder + "/notifications.json"), clock_(clock) {
    Load();
}

void DesktopLocalNotificationService::Load() {
    const engine::DataFileText file = engine::ReadDataFile(path_, MAX_FILE_BYTES);
    // A missing file is a normal first start. An oversized one is treated as damaged, so it may be
    // replaced after being set aside, while one that could not be read switches saving off for the
    // session.
    switch (file.status) {
    case engine::DataFileStatus::Missing:
        return;
    case engine::DataFileStatus::Ok:
        break;
    case engine::DataFileStatus::TooLarge:
        engine::Log::Error("Notifications file " + path_ + " is damaged (" + file.reason +
                           "); starting with none");
        damaged_ = true;
        return;
    case engine::DataFileStatus::Refused:
    case engine::DataFileStatus::Unreadable:
        // Not known to be damaged, so it is neither moved nor replaced.
        engine::Log::Error("Notifications file " + path_ + " not used (" + file.reason +
                           "); it is left as it is and notifications are kept for this session only");
        sessionOnly_ = true;
        return;
    }
    // With exceptions turned off, a syntax error gives a discarded value, tested next.
    json root = json::parse(file.text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("Notifications file " + path_ +
                           " is damaged (no JSON object); starting with none");
        damaged_ = true;
        return;
    }
    bool clean = ReadList(root, "channels", channels_, ChannelFromJson) &&
                 ReadList(root, "scheduled", scheduled_, NotificationFromJson);
    clean = ReadList(root, "shown", shown_, NotificationFromJson) && clean;
    // New ids must not collide with loaded ones even if the stored counter lags: with nextId 3 and
    // a highest id of 7, the next is 8.
    int highest = 0;
    for (const auto& s : scheduled_)
        highest = std::max(highest, s.id);
    for (const auto& s : shown_)
        highest = std::max(highest, s.id);
    nextId_ = std::max(IntField(root, "nextId").value_or(1), highest + 1);
    if (IntField(root, "version").value_or(0) != FILE_VERSION) clean = false;
    if (!clean) {
        engine::Log::Error("Notifications file " + path_ +
                           " is damaged; its unreadable entries are left out");
        damaged_ = true;
    }
    // Has to precede FileText below, so that the remembered text lists entries in the order a
    // later save would.
    SortScheduled();
    // What a rewrite of the file would hold now; the same content is not written again.
    if (!damaged_) written_ = FileText();
}

std::string DesktopLocalNotificationService::FileText() const {
    json root = {{"version", FILE_VERSION},
                 {"nextId", nextId_},
                 {"channels", json::array()},
                 {"scheduled", json::array()},
                 {"shown", json::array()}};
    for (const auto& c : channels_)
        root["channels"].push_back(ChannelToJson(c));
    for (const auto& s : scheduled_)
        root["scheduled"].push_back(NotificationToJson(s));
    for (const auto& s : shown_)
        root["shown"].push_back(NotificationToJson(s));
    // The replace handler swaps invalid UTF-8 in a title or body for a replacement character; the
    // default handler would throw.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

DesktopLocalNotificationService::~DesktopLocalNotificationService() {
    // Writes changes made since the last EndFrame, which would otherwise be lost on exit.
    EndFrame();
}

void DesktopLocalNotificationService::EndFrame() {
    if (!changed_) return;
    changed_ = false;
    Save();
}

void DesktopLocalNotificationService::Save() {
    if (sessionOnly_) return;
    std::string text = FileText();
    // changed_ only says that something was touched. Initialize sets it even for identical
    // channels, and this comparison spares the disk write.
    if (text == written_) return;
    std::string reason;
    if (damaged_) {
        // What could not be read is kept for a person to look at; the file is replaced only once it is.
        const auto kept = engine::KeepDataFileAside(path_, ".damaged", reason);
        // damaged_ stays set on this path, so the next save tries to set the file aside again
        // before writing.
        if (!kept) {
            engine::Log::Error("Notifications: the damaged " + path_ + " cannot be kept (" + reason +
                               "); it is not replaced");
            return;
        }
        engine::Log::Info("Notifications: the damaged file is kept as " + *kept);
        damaged_ = false;
    }
    if (!engine::WriteDataFileAtomically(path_, text, reason)) {
        engine::Log::Error("Notifications: cannot write " + path_ + " (" + reason + ")");
        return;
    }
    // Updated only after a successful write, so text that never reached the disk cannot make a
    // later save look unnecessary.
    written_ = std::move(text);
}

void DesktopLocalNotificationService::SortScheduled() {
    // The stable sort keeps reminders with equal times in the order they were scheduled.
    std::stable_sort(scheduled_.begin(), scheduled_.end(), [](const auto& a, const auto& b) {
        return a.notification.deliveryTime < b.notification.deliveryTime;
    });
}

bool DesktopLocalNotificationService::Initialize(const std::vector<NotificationChannel>& channels) {
    // Every id is checked before anything is assigned, so a refused call leaves the current
    // channels as they were. An accepted one replaces them all, including those loaded from the
    // file, and leaves reminders alone.
    for (const auto& c : channels)
        if (c.id.empty()) {
            engine::Log::Error("Notifications: a channel needs an id");
            return false;
        }
    channels_ = channels;
    changed_ = true;
    return true;
}

void DesktopLocalNotificationService::CancelAllScheduled() {
    if (scheduled_.empty()) return;
    // nextId_ is not reset, so ids of cancelled reminders are not handed out again.
    scheduled_.clear();
    changed_ = true;
}

void DesktopLocalNotificationService::DismissAllShown() {
    if (shown_.empty()) return;
    shown_.clear();
    changed_ = true;
}

int DesktopLocalNotificationService::Schedule(const LocalNotification& notification) {
    // Only the form of the date is checked. A time already past is accepted and falls due at the
    // next clock check.
    if (!IsValid(notification.deliveryTime)) {
        engine::Log::Error("Notifications: \"" + notification.title + "\" has no valid delivery time (" +
                           FormatLocalDateTime(notification.deliveryTime) + ")");
        return 0;
    }
    int id = nextId_++;
    scheduled_.push_back({id, notification});
    SortScheduled();
    changed_ = true;
    return id;
}

std::vector<ScheduledNotification> DesktopLocalNotificationService::Scheduled() const {
    return scheduled_;
}

std::vector<ScheduledNotification> DesktopLocalNotificationService::Shown() const {
    return shown_;
}

void DesktopLocalNotificationService::Tick(double now) {
    // The first call always looks at the clock, as swept_ is still false. After a check at 10.0, a
    // call at 10.4 returns here and one at 11.0 checks again.
    if (swept_ && now - lastCheck_ < CHECK_INTERVAL_SECONDS) return;
    lastCheck_ = now;
    LocalDateTime current = clock_.Now();
    std::vector<ScheduledNotification> due;
    for (const auto& s : scheduled_)
        if (s.notification.deliveryTime <= current) due.push_back(s);
    if (due.empty()) {
        swept_ = true;
        return;
    }
    // Uses the same current as the loop above; a fresh clock reading could erase a reminder that
    // was never copied to due.
    std::erase_if(scheduled_, [&](const auto& s) { return s.notification.deliveryTime <= current; });
    for (const auto& s : due)
        shown_.push_back(s);
    changed_ = true;
    // Both lists are already updated and the loop runs over the local copy, so a listener may
    // schedule or cancel reminders without disturbing it.
    for (const auto& s : due) {
        // Reminders found due by the first check are logged and moved to shown_, but the signal is
        // not emitted for them.
        if (!swept_) {
            engine::Log::Info("Notification delivered while the game was closed: " + s.notification.title +
                              ": " + s.notification.body);
            continue;
        }
        engine::Log::Info("Notification: " + s.notification.title + ": " + s.notification.body);
        shown.Emit(s.notification);
    }
    swept_ = true;
}

} // namespace platform
