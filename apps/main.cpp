#include "apps/AppContext.h"
#include "apps/Commands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Dribbix: augmented-reality basketball.\n"
                 "  play   the desktop game in a window\n"
                 "  sim    headless scripted games with a bot, JSON summary\n"
                 "  relay  the relay that multiplayer sessions meet through"};
    app.set_version_flag("--version", DRIBBIX_VERSION, "Print the application version and exit");
    dribbix::AppContext context;
    app.add_option("--data-dir", context.dataDir, "Folder of saved progress and service state")
        ->envname("DRIBBIX_DATA_DIR")
        ->check(dribbix::CheckDataDirOption);
    app.add_option("--remote-settings", context.remoteSettingsFile,
                   "Remote settings JSON file (default: remote_settings.json in the data folder)");
    app.add_option("--user", context.leaderboardUser,
                   "Player name the leaderboards sign in with (default: the operating system's user name)")
        ->envname("DRIBBIX_USER");
    app.require_subcommand(1);

    int exitCode = 0;
    dribbix::AddPlayCommand(app, context, exitCode, argv);
    dribbix::AddSimCommand(app, context, exitCode);
    dribbix::AddPrefsCommand(app, context, exitCode);
    dribbix::AddNotificationsCommand(app, context, exitCode);
    dribbix::AddRelayCommand(app, exitCode);
    dribbix::AddNetPhoneCommand(app, exitCode);

    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
