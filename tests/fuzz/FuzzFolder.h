#pragma once
// What the file fuzzers share: a data folder of their own for the life of the process, each input
// written into it as the file under test, and the log kept quiet (refusals are expected here).
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::string& Folder() {
    static const std::string folder = [] {
        engine::Log::SetStderr(false);
        // In memory where the system has it: every input is a file write.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "dribbix-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          std::filesystem::remove_all(Folder(), ec);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

/// Writes the input as name in the folder (removing what an earlier input left beside it) and returns
/// its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        std::filesystem::remove_all(entry.path());
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

inline void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace fuzz
