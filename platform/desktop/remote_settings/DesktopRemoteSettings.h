#pragma once
// Remote settings of this machine from a JSON file: one object of numbers by key, e.g.
//   { "AdSwitch": 0, "VIDEO_AD_SCORE_RATIO": 0.75, "LEVEL_BEACH_TORVEL": 1200 }
// Every number must lie within ±2147483647. Tick polls the file's modification time and reads it again
// when it changed; a file that cannot be used (a link, a FIFO or anything but a regular file, unreadable,
// larger than MAX_FILE_BYTES, truncated, not an object, a value that is no
// number or too large) is reported once and the last good values stay. An integer read of a fractional
// value is reported once and gives the key's last good integer (else the default). A file that disappears
// leaves the last values too, as a fetched cache would.
#include "platform/remote_settings/RemoteSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

class DesktopRemoteSettings final : public RemoteSettings {
public:
    /// Largest file read, in bytes.
    static constexpr uintmax_t MAX_FILE_BYTES = 1 << 20;

    /// Reads the file at once when it exists (without an update notification); pollSeconds: game time
    /// between two looks at the file.
    explicit DesktopRemoteSettings(std::string path, double pollSeconds = 1.0);

    int GetInt(const std::string& key, int defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;

    /// Looks at the file when pollSeconds have passed and reads it when it changed; new good values are
    /// announced through updated. now: game time in seconds.
    void Tick(double now);

    const std::string& path() const { return path_; }
    /// Why the file last read was not used (the log's line); empty when it was used or is missing.
    const std::string& refusal() const { return refusal_; }

private:
    struct Value {
        double number = 0;
        bool integer = false;
    };
    struct Stamp {
        int64_t modifiedNs = 0;
        uintmax_t size = 0;
        uint32_t mode = 0;
        bool operator==(const Stamp&) const = default;
    };
    /// Reads and checks the file; on success the values are replaced. False (logged) otherwise.
    bool Load();
    std::optional<Stamp> CurrentStamp() const;

    std::string path_;
    double pollSeconds_;
    std::optional<double> lastPoll_;
    std::optional<Stamp> seen_; ///< of the file last read, good or not
    bool missingReported_ = false;
    std::string refusal_;
    std::map<std::string, Value> values_;
    std::map<std::string, int> lastGoodIntegers_; ///< of every file read, for a key turned fractional
    mutable std::set<std::string> typeErrorsReported_;
};

/// Creates the desktop remote settings for the file, owned and ticked by the engine's DesktopServiceHost,
/// and provides them as RemoteSettings.
DesktopRemoteSettings& ProvideDesktopRemoteSettings(engine::Engine& engine, const std::string& path);

} // namespace platform
