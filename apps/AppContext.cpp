/*
 * Settles where the binary keeps its data and judges option values. Both prepare calls first fill
 * in the paths that are still empty, then differ over a missing folder: one creates it, the other
 * only reports it. PathInData joins onto whatever dataDir holds at that moment, so a prepare call
 * has to come first. The option checks touch no state.
 */
#include "apps/AppContext.h"

#include "platform/net/SessionRules.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace dribbix {
namespace {

std::string EnvOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

// Fills only empty fields, so option values win and a second call changes nothing. With only
// HOME=/home/ana set, dataDir becomes /home/ana/.local/share/dribbix.
bool AppContext::Resolve() {
    if (dataDir.empty()) dataDir = EnvOr("DRIBBIX_DATA_DIR");
    if (dataDir.empty()) {
        // A relative XDG_DATA_HOME is invalid and to be ignored: it would move with the working folder.
        const std::string xdg = EnvOr("XDG_DATA_HOME");
        if (!xdg.empty() && xdg.front() == '/') dataDir = xdg + "/dribbix";
    }
    if (dataDir.empty()) {
        std::string home = EnvOr("HOME");
        if (home.empty()) {
            std::fprintf(stderr, "error: no data folder: set --data-dir, DRIBBIX_DATA_DIR or HOME\n");
            return false;
        }
        dataDir = home + "/.local/share/dribbix";
    }
    // Has to follow the choice of dataDir, which PathInData reads.
    if (remoteSettingsFile.empty()) remoteSettingsFile = PathInData("remote_settings.json");
    return true;
}

bool AppContext::Prepare() {
    if (!Resolve()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // The error code decides, not the return value: that is also false when the folder already
    // exists.
    if (ec) {
        std::fprintf(stderr, "error: cannot create the data folder %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

bool AppContext::PrepareToRead() {
    if (!Resolve()) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(dataDir, ec)) return true;
    std::fprintf(stderr, "error: there is no data folder at %s (nothing has been played with it)\n",
                 dataDir.c_str());
    return false;
}

std::string CheckDataDirOption(const std::string& value) {
    return value.empty() ? "the data folder must not be empty; leave --data-dir out for the default folder"
                         : std::string();
}

std::string CheckDeviceNameOption(const std::string& value) {
    // Empty is refused here because an empty deviceName already stands for the machine's host
    // name.
    return platform::net::IsValidHostName(value) && !value.empty()
               ? std::string()
               : "the device name must be 1 to 64 printable ASCII characters";
}

std::string CheckAppVersionOption(const std::string& value) {
    return value.size() >= 3 && platform::net::IsPrintableAscii(value, 32, false)
               ? std::string()
               : "the application version must be 3 to 32 printable ASCII characters, e.g. 1.4.2";
}

std::string AppContext::PathInData(const std::string& name) const {
    return dataDir + "/" + name;
}

} // namespace dribbix
