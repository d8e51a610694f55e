// Any bytes as notifications.json: the service keeps what it can read, moves a damaged file aside
// before it writes, and what it writes reads back whole.
#include "platform/desktop/notifications/DesktopLocalNotificationService.h"
#include "platform/notifications/LocalClock.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

struct FixedClock : platform::LocalClock {
    platform::LocalDateTime Now() const override { return {2025, 3, 10, 12, 0, 0}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("notifications.json", data, size);
    FixedClock clock;
    platform::DesktopLocalNotificationService service(fuzz::Folder(), clock);
    const size_t kept = service.Scheduled().size();
    service.Tick(0);
    const int id =
        service.Schedule({"Dribbix", "body", "group", {2030, 1, 2, 3, 4, 5}, std::nullopt, "", "", false});
    fuzz::Check(id > 0);
    service.EndFrame();
    // The file it wrote is whole and holds every pending notification.
    platform::DesktopLocalNotificationService reread(fuzz::Folder(), clock);
    fuzz::Check(reread.Scheduled().size() == service.Scheduled().size());
    fuzz::Check(service.Scheduled().size() <= kept + 1);
    return 0;
}
