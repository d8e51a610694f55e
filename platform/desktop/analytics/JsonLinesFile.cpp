#include "platform/desktop/analytics/JsonLinesFile.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace platform {

bool JsonLinesFile::Open() {
    if (failed_) return false;
    if (file_.is_open()) return true;
    file_.open(path_, std::ios::app);
    failed_ = !file_;
    return !failed_;
}

bool JsonLinesFile::Append(const nlohmann::json& line) {
    if (!Open()) return false;
    file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    file_.flush();
    failed_ = !file_;
    return !failed_;
}

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace platform
