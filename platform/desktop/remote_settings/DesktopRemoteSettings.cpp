/*
 * Answers integer and float reads from an in-memory map that a JSON file fills. The constructor
 * loads the file if it is there; after that Tick compares the file's stamp with the one last seen
 * and calls Load when they differ. Load checks the whole document before it replaces the map, and
 * Tick emits updated only when Load succeeds. Reads never touch the file: they use the map and,
 * for a fractional value, the integers remembered from earlier loads.
 */
#include "platform/desktop/remote_settings/DesktopRemoteSettings.h"

#include "engine/core/DataFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/desktop/DesktopServiceHost.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace platform {
namespace {

std::string NumberText(double value) {
    std::string text = std::to_string(value);
    // to_string gives six decimals; drop the trailing zeros for a readable message.
    text.erase(text.find_last_not_of('0') + 1);
    // The point stops the erasing, so 1200 goes from "1200.000000" to "1200." and then "1200",
    // while 0.75 ends as "0.75".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

DesktopRemoteSettings::DesktopRemoteSettings(std::string path, double pollSeconds)
    : path_(std::move(path)), pollSeconds_(pollSeconds) {
    // Stamped before the read, so a file changed in between differs from seen_ at a later poll and
    // is read again.
    seen_ = CurrentStamp();
    if (seen_) {
        Load();
    } else {
        engine::Log::Info("No remote settings file at " + path_ + ", the built-in values apply");
        missingReported_ = true;
    }
}

int DesktopRemoteSettings::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The cast cannot overflow, since Load refuses numbers beyond the int32 range.
    if (it->second.integer) return int(it->second.number);
    auto lastGood = lastGoodIntegers_.find(key);
    const int fallback = lastGood == lastGoodIntegers_.end() ? defaultValue : lastGood->second;
    // insert reports true only for a key not yet in the set, which limits the log to one line per
    // key until the next successful Load.
    if (typeErrorsReported_.insert(key).second)
        engine::Log::Error("Remote setting \"" + key + "\" holds " + NumberText(it->second.number) +
                           ", not an integer; using " + std::to_string(fallback));
    return fallback;
}

float DesktopRemoteSettings::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : float(it->second.number);
}

void DesktopRemoteSettings::Tick(double now) {
    if (lastPoll_ && now - *lastPoll_ < pollSeconds_) return;
    lastPoll_ = now;
    const std::optional<Stamp> stamp = CurrentStamp();
    if (!stamp) {
        if (!missingReported_)
            engine::Log::Warning("Remote settings file " + path_ + " is gone; the last values stay");
        missingReported_ = true;
        seen_.reset(); // a file put back is read again, whatever its time stamp
        return;
    }
    missingReported_ = false;
    if (seen_ == stamp) return;
    // Stored before Load and kept even if it fails, otherwise a bad file would be parsed and
    // logged again at each poll.
    seen_ = stamp;
    if (Load()) updated.Emit();
}

std::optional<DesktopRemoteSettings::Stamp> DesktopRemoteSettings::CurrentStamp() const {
    // The name's own stamp, not a link's target: anything but a regular file is refused when read.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return std::nullopt;
    // Size and mode also reveal a change that leaves the modification time as it was.
    return Stamp{int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, uintmax_t(st.st_size),
                 st.st_mode};
}

bool DesktopRemoteSettings::Load() {
    auto fail = [this](const std::string& reason) {
        refusal_ = "Remote settings file " + path_ + " not used (" + reason + "); the last good values stay";
        engine::Log::Error(refusal_);
        return false;
    };
    const engine::DataFileText file = engine::ReadDataFile(path_, MAX_FILE_BYTES);
    if (file.status != engine::DataFileStatus::Ok) return fail("it " + file.reason);
    const std::string& text = file.text;

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    if (!document.is_object())
        return fail("it holds a JSON " + std::string(document.type_name()) + ", not an object");

    // Filled apart from values_, so a bad entry halfway through returns without mixing new values
    // into the old ones.
    std::map<std::string, Value> values;
    // One bound for integers and fractions alike: every value the game reads fits in an int.
    constexpr double LIMIT = double(std::numeric_limits<int32_t>::max());
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number())
            return fail("\"" + key + "\" holds a " + std::string(value.type_name()) + ", not a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > LIMIT)
            return fail("\"" + key + "\" lies beyond ±2147483647");
        // The value decides, not its spelling: 3.0 counts as an integer, 0.75 does not.
        values[key] = {number, std::trunc(number) == number};
    }
    values_ = std::move(values);
    // Merged rather than replaced: a key that held 5 and now holds 5.5 still gives 5 from GetInt.
    for (const auto& [key, value] : values_)
        if (value.integer) lastGoodIntegers_[key] = int(value.number);
    typeErrorsReported_.clear();
    refusal_.clear();
    engine::Log::Info("Remote settings: " + std::to_string(values_.size()) + " values read from " + path_);
    return true;
}

DesktopRemoteSettings& ProvideDesktopRemoteSettings(engine::Engine& engine, const std::string& path) {
    auto& settings = engine.System<DesktopServiceHost>().Add<DesktopRemoteSettings>(path);
    engine.ProvideService<RemoteSettings>(&settings);
    return settings;
}

} // namespace platform
