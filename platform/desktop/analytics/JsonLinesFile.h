#pragma once
// A file in the data folder that grows by one JSON object a line. Each line is flushed as it is
// written, so a crash loses none. A file that could not be opened or written once is given up: later
// lines are refused without touching the disk again, so a full disk costs one message, not one a line.
#include <nlohmann/json_fwd.hpp>

#include <fstream>
#include <string>

namespace platform {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string path) : path_(std::move(path)) {}

    /// Opens the file for appending, creating it when missing. False when it cannot be opened.
    bool Open();
    /// Appends the object as one line, opening the file first when needed. Text that is not valid
    /// UTF-8 is replaced rather than losing the line. False when the line was not written.
    bool Append(const nlohmann::json& line);
    /// Nothing has failed yet: a line may still be written.
    bool usable() const { return !failed_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream file_;
    bool failed_ = false;
};

/// The current time as UTC text, e.g. "2025-01-31T20:30:00Z".
std::string UtcTimestamp();

} // namespace platform
