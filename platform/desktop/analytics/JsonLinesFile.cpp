/*
 * Appends JSON values to a file, one per line, opening it on first use and keeping the reason of a
 * failure for the caller to log.
 */
#include "platform/desktop/analytics/JsonLinesFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace platform {

bool JsonLinesFile::Open() {
    if (!usable()) return false;
    // An open descriptor is reused, so Append can call Open every time.
    if (fd_) return true;
    engine::DataFileOpen opened = engine::OpenDataFile(path_, engine::DataFileMode::Append);
    if (!opened.fd) {
        error_ = opened.reason;
        return false;
    }
    fd_ = std::move(opened.fd);
    return true;
}

bool JsonLinesFile::Append(const nlohmann::json& line) {
    if (!Open()) return false;
    // JSON escapes line breaks inside strings, so the added newline is the only one in the record.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // One write per line: with O_APPEND it lands whole at the end.
    if (engine::WriteAll(fd_.get(), text)) return true;
    // errno is read right after the failed write, before another call can change it.
    error_ = std::string("cannot be written: ") + std::strerror(errno);
    return false;
}

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills the local struct, where gmtime would share a static one between threads.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace platform
