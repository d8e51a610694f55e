#pragma once
// What every front door of the binary shares: the data folder and the options that locate things.
#include <string>

namespace dribbix {

struct AppContext {
    /// --data-dir, else $DRIBBIX_DATA_DIR, else $XDG_DATA_HOME/dribbix (only an absolute path counts, as
    /// the XDG rules say), else ~/.local/share/dribbix.
    std::string dataDir;
    /// --remote-settings FILE, else <data folder>/remote_settings.json.
    std::string remoteSettingsFile;
    /// --user NAME or $DRIBBIX_USER: the leaderboards' signed-in player; empty for the operating system's
    /// user.
    std::string leaderboardUser;
    /// --relay ADDR:PORT: the relay multiplayer sessions meet through; empty for this machine's default
    /// port, where the game starts a relay of its own when none is there.
    std::string relay;
    /// --device-name NAME: the name this phone shows other phones; empty for the machine's host name.
    std::string deviceName;
    /// --app-version TEXT: the application version this phone claims; empty for the build's own.
    std::string appVersion;

    /// Resolves the data folder from the option, the environment and the defaults, and creates it with
    /// its missing parents: for the commands that write. False (with a message on stderr) when it cannot
    /// be created.
    bool Prepare();
    /// Resolves the data folder for a command that only reads: a folder that does not exist is told
    /// (false, with a message on stderr), not created.
    bool PrepareToRead();
    std::string PathInData(const std::string& name) const;

private:
    bool Resolve();
};

/// The check of a --data-dir value: empty when it is usable, else the message. Empty text names no folder
/// (it would quietly mean the default one) and is refused.
std::string CheckDataDirOption(const std::string& value);
/// The check of a --device-name value: 1 to 64 printable ASCII characters (the session list's limit).
std::string CheckDeviceNameOption(const std::string& value);
/// The check of an --app-version value: 3 to 32 printable ASCII characters, as the version check
/// compares the first three.
std::string CheckAppVersionOption(const std::string& value);

} // namespace dribbix
