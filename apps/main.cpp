/*
 * Declares the shared options and the six commands on one CLI11 app, then leaves the work to the
 * parser. The options write into a single AppContext that four of the commands also receive. After
 * a successful parse the program ends with the exit code handed to the commands; when parsing
 * throws, CLI11 prints the message and chooses the code.
 */
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Dribbix: augmented-reality basketball.\n"
                 "  play   the desktop game in a window\n"
                 "  sim    headless scripted games with a bot, JSON summary\n"
                 "  relay  the relay that multiplayer sessions meet through"};
    app.set_version_flag("--version", DRIBBIX_VERSION, "Print the application version and exit");
    // CLI11 keeps references to these fields and fills them during parse, so the context must live
    // until parse returns.
    dribbix::AppContext context;
    app.add_option("--data-dir", context.dataDir, "Folder of saved progress and service state")
        ->envname("DRIBBIX_DATA_DIR")
        ->check(dribbix::CheckDataDirOption);
    app.add_option("--remote-settings", context.remoteSettingsFile,
                   "Remote settings JSON file (default: remote_settings.json in the data folder)");
    app.add_option("--user", context.leaderboardUser,
                   "Player name the leaderboards sign in with (default: the operating system's user name)")
        ->envname("DRIBBIX_USER");
    app.add_option("--device-name", context.deviceName,
                   "Name this phone shows the other phones of a session (default: the machine's host name)")
        ->check(dribbix::CheckDeviceNameOption);
    app.add_option(
           "--app-version", context.appVersion,
           "Application version this phone claims to other phones (default: the build's, " DRIBBIX_VERSION
           ")")
        ->check(dribbix::CheckAppVersionOption);
    // The membership check runs before the callback, so the dereference sees only these four
    // names. A name added to the list must be one LogLevelFromName knows.
    app.add_option_function<std::string>(
           "--log-level",
           [](const std::string& name) { engine::Log::SetStderrLevel(*engine::LogLevelFromName(name)); },
           "Lowest level of the log lines shown on the console: debug, info, warning or error (default "
           "info); the log file in the data folder keeps every level")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    // Exactly one command must be given; starting the program without one ends in the catch below.
    app.require_subcommand(1);

    int exitCode = 0;
    dribbix::AddPlayCommand(app, context, exitCode, argv);
    dribbix::AddSimCommand(app, context, exitCode);
    dribbix::AddPrefsCommand(app, context, exitCode);
    dribbix::AddNotificationsCommand(app, context, exitCode);
    dribbix::AddRelayCommand(app, exitCode);
    dribbix::AddNetPhoneCommand(app, exitCode);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports what is missing before what it did not know; an unknown argument usually
        // caused the other fault (a misspelt option), so it is named first.
        const std::vector<std::string> unknown = app.remaining(true);
        // --help and --version also arrive as ParseErrors, with exit code 0, and must not turn
        // into a complaint about unknown arguments.
        if (error.get_exit_code() != 0 && !unknown.empty()) return app.exit(CLI::ExtrasError(unknown));
        return app.exit(error);
    }
    return exitCode;
}
