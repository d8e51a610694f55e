#pragma once
// What a test of whole matches of bot phones needs around each match: a data folder for its phones,
// removed afterwards, and the game log kept off the test's output while it plays.
#include "engine/core/Log.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace roundtest {

struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

/// A fresh folder for the phones of one match, removed afterwards.
struct MatchFolder {
    std::filesystem::path path;
    MatchFolder() {
        static std::atomic<int> count{0};
        path = std::filesystem::temp_directory_path() /
               ("dribbix_match_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
        std::filesystem::remove_all(path);
    }
    ~MatchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace roundtest
