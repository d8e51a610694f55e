/*
 * Builds the command line, parses it and turns the outcome into the process's exit code. Global
 * options write into one AppContext, which is handed, together with the exit code, to the
 * functions that add the commands; all of them must be added before the parse. When the parse
 * fails, UsageProblem finds the command the user had reached and picks the most helpful single
 * line, which main prints to stderr before returning 2. Help and version requests also arrive as
 * parse errors, but leave with code 0.
 */
#include "apps/AppContext.h"
#include "apps/Commands.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int BAD_USAGE = 2;

// The command the parse got furthest into, and its words from the binary's name on.
CLI::App* Deepest(CLI::App& app, std::string& path) {
    // Called without a filter, get_subcommands() lists only the commands that were parsed. For
    // "dribbix sim adventure --bogus" the walk goes from the app to sim to adventure, and path
    // ends as "dribbix sim adventure".
    CLI::App* at = &app;
    path = "dribbix";
    for (std::vector<CLI::App*> parsed = at->get_subcommands(); !parsed.empty();
         parsed = at->get_subcommands()) {
        at = parsed.front();
        path += " " + at->get_name();
    }
    return at;
}

std::string CommandNames(const CLI::App& command) {
    // With a filter, CLI11 goes through the declared commands instead of the parsed ones. An empty
    // group is how CLI11 hides a command from its help, so hidden commands are left out here too.
    std::string names;
    for (const CLI::App* sub :
         command.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

// One line that names the word that is wrong, for a command line that could not be parsed.
std::string UsageProblem(CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    std::string path;
    CLI::App* command = Deepest(app, path);
    // The words the parse could not place, in the command line's order.
    const std::vector<std::string> unknown = app.remaining(true);
    // remaining(true) gathers words command by command, so walking argv restores the order in
    // which they were typed. The match is by text, and a word typed twice is collected twice.
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        if (std::find(unknown.begin(), unknown.end(), argv[i]) != unknown.end()) words.emplace_back(argv[i]);
    // The checks below run from the most specific to the most general, and the first that fits
    // wins. The sample message in the next check becomes "--throws needs a value": everything
    // before the colon is kept.
    const std::string what = error.what();
    // "--throws: 1 required INT missing": the option came last, without its value.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && what.find("missing") != std::string::npos)
        return what.substr(0, what.find(':')) + " needs a value";
    // An option that takes a value followed by another option took that option for its value.
    for (const CLI::App* owner : {command, static_cast<CLI::App*>(&app)})
        for (int i = 1; i + 1 < argc; ++i) {
            // Flags have a type size of 0 and are passed over, as they take no value. For "--user
            // --data-dir x" both words are options of the app, so the answer is "--user needs a
            // value before --data-dir".
            const CLI::Option* option = owner->get_option_no_throw(argv[i]);
            if (option && option->get_type_size() > 0 && owner->get_option_no_throw(argv[i + 1]))
                return std::string(argv[i]) + " needs a value before " + argv[i + 1];
        }
    // Reached when a command that needs a subcommand got none. "dribbix simm" is reported as
    // unknown command 'simm', while a line holding only unplaced options falls through to the
    // "needs a command" text.
    if (command->get_require_subcommand_min() > 0 && command->get_subcommands().empty()) {
        for (const std::string& word : words)
            if (word[0] != '-')
                return "unknown command '" + word + "' for '" + path + "'; the commands are " +
                       CommandNames(*command);
        return "'" + path + "' needs a command: " + CommandNames(*command);
    }
    // CLI11 reports what is missing before what it did not know; an unknown word usually caused the other
    // fault (a misspelt option), so the first of them is named.
    if (!words.empty()) {
        if (words.front()[0] == '-') return "unknown option '" + words.front() + "' for '" + path + "'";
        return "'" + words.front() + "' was not expected";
    }
    // With no unplaced word left to blame, CLI11's own text stands, as for a value that a check
    // refused.
    return what;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Dribbix: augmented-reality basketball.\n"
                 "  play   the desktop game in a window\n"
                 "  sim    headless scripted games with a bot, JSON summary\n"
                 "  relay  the relay that multiplayer sessions meet through"};
    app.set_version_flag("--version", DRIBBIX_VERSION, "Print the application version and exit");
    // CLI11 keeps references to the fields bound below and writes them during the parse, so
    // context has to outlive app.parse.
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
    // The result of LogLevelFromName is dereferenced untested. CLI11 runs the IsMember check
    // before this function, so the list must hold only names that LogLevelFromName knows.
    app.add_option_function<std::string>(
           "--log-level",
           [](const std::string& name) { engine::Log::SetStderrLevel(*engine::LogLevelFromName(name)); },
           "Lowest level of the log lines shown on the console: debug, info, warning or error (default "
           "info); the log file in the data folder keeps every level")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    // A count of 1 means exactly one command. It also gives the app the minimum that UsageProblem
    // tests, so a bare "dribbix" is answered with the list of commands.
    app.require_subcommand(1);
    app.footer("Exit codes: 0 done, 1 failed (the message says why), 2 a wrong command line (an unknown "
               "command or option, a missing or bad value).\n"
               "Each command lists its own options with --help, e.g. dribbix sim adventure --help.");

    int exitCode = 0;
    dribbix::AddPlayCommand(app, context, exitCode, argv);
    dribbix::AddSimCommand(app, context, exitCode, argv);
    dribbix::AddPrefsCommand(app, context, exitCode);
    dribbix::AddNotificationsCommand(app, context, exitCode);
    dribbix::AddRelayCommand(app, exitCode);
    dribbix::AddNetPhoneCommand(app, exitCode);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error); // --help, --version
        const std::string problem = UsageProblem(app, error, argc, argv);
        std::string path;
        // Repeated because UsageProblem keeps its path to itself. The hint then points at the
        // deepest command reached, such as 'dribbix sim --help', rather than at the general help.
        Deepest(app, path);
        std::fprintf(stderr, "error: %s\nRun '%s --help' for its options.\n", problem.c_str(), path.c_str());
        return BAD_USAGE;
    }
    return exitCode;
}
