// `dribbix notifications [--json]`: the reminders the game has scheduled on this machine, with their local
// delivery times, so a player or an engineer can see what will pop up and when.
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "platform/desktop/notifications/DesktopLocalClock.h"
#include "platform/desktop/notifications/DesktopLocalNotificationService.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

namespace dribbix {
namespace {

int List(const AppContext& context, bool json) {
    platform::DesktopLocalClock clock;
    // Reading only: the service writes its file when something changes, never on construction.
    platform::DesktopLocalNotificationService notifications(context.dataDir, clock);
    auto scheduled = notifications.Scheduled();
    if (json) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& s : scheduled)
            out.push_back({{"id", s.id},
                           {"title", s.notification.title},
                           {"body", s.notification.body},
                           {"delivery", platform::DesktopLocalNotificationService::FormatLocalDateTime(
                                            s.notification.deliveryTime)}});
        std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        return 0;
    }
    if (scheduled.empty()) {
        std::printf("No notifications scheduled (%s).\n", notifications.path().c_str());
        return 0;
    }
    std::printf("%-19s  %-12s  %s\n", "Local delivery time", "Title", "Body");
    for (const auto& s : scheduled)
        std::printf(
            "%-19s  %-12s  %s\n",
            platform::DesktopLocalNotificationService::FormatLocalDateTime(s.notification.deliveryTime)
                .c_str(),
            s.notification.title.c_str(), s.notification.body.c_str());
    return 0;
}

} // namespace

void AddNotificationsCommand(CLI::App& app, AppContext& context, int& exitCode) {
    auto* command = app.add_subcommand("notifications", "List the scheduled reminder notifications");
    auto json = std::make_shared<bool>(false);
    command->add_flag("--json", *json, "Print a JSON array instead of a table");
    command->callback([&context, &exitCode, json] {
        if (!context.PrepareToRead()) {
            exitCode = 1;
            return;
        }
        exitCode = List(context, *json);
    });
}

} // namespace dribbix
