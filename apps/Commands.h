#pragma once
// Each front door of the binary adds its subcommand here; main() wires them up.
namespace CLI {
class App;
}

namespace dribbix {

struct AppContext;

/// Registers a subcommand whose callback runs with the prepared context and sets exitCode.
void AddPrefsCommand(CLI::App& app, AppContext& context, int& exitCode);
/// `play`: the game in a window. argv is the whole command line, which the window front end is started
/// with when it is an executable of its own.
void AddPlayCommand(CLI::App& app, AppContext& context, int& exitCode, char** argv);
/// `sim adventure|freestyle ...`: one headless game played by a bot, with its summary. argv is the whole
/// command line, which a layout check hands to the window front end when that is an executable of its own.
void AddSimCommand(CLI::App& app, AppContext& context, int& exitCode, char** argv);
/// `notifications [--json]`: the scheduled reminders with their local delivery times.
void AddNotificationsCommand(CLI::App& app, AppContext& context, int& exitCode);
/// `relay [--listen ADDR:PORT] ...`: the relay sessions meet through; needs no data folder or window.
void AddRelayCommand(CLI::App& app, int& exitCode);
/// `netphone` (hidden): one phone of a network session driven on stdin, for multi-process tests.
void AddNetPhoneCommand(CLI::App& app, int& exitCode);
/// Replaces this process with the window front end frontEnd (an executable's file name), started with
/// argv; returns 1 with a message when it cannot be started.
int StartFrontEnd(char** argv, const char* frontEnd);
/// The `--relay ADDR:PORT` option of the commands that run a game.
void AddRelayOption(CLI::App& command, AppContext& context);

} // namespace dribbix
