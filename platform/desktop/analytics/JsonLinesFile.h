#pragma once
// A file in the data folder that grows by one JSON object a line. Each line goes to the file in one
// write as it is made, so a crash loses none; a line cut off by a crash is closed before the next one.
// The file must be a regular one (a link or a FIFO in its place is refused, see engine/core/DataFile.h).
// A file that could not be opened or written once is given up: later lines are refused without touching
// the disk again, so a full disk costs one message, not one a line.
#include "engine/core/DataFile.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace platform {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string path) : path_(std::move(path)) {}

    /// Opens the file for appending, creating it when missing. False (the reason in error()) when it
    /// cannot be opened.
    bool Open();
    /// Appends the object as one line, opening the file first when needed. Text that is not valid
    /// UTF-8 is replaced rather than losing the line. False when the line was not written.
    bool Append(const nlohmann::json& line);
    /// Nothing has failed yet: a line may still be written.
    bool usable() const { return error_.empty(); }
    /// Why the file was given up, e.g. "is a symbolic link"; empty while it is usable.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    engine::UniqueFd fd_;
    std::string error_;
};

/// The current time as UTC text, e.g. "2025-01-31T20:30:00Z".
std::string UtcTimestamp();

} // namespace platform
