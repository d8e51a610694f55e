#pragma once
// How phones of a headless run in separate processes see the host's screen: the host's process writes
// its screen's picture into a shared folder a few times a second (a binary PPM, written beside and
// renamed over, so a reader never sees half of one) and a joining phone's camera reads it.
#include "engine/render/FrameCapture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform::net {
class RelayServer;
}

namespace dribbix::sim {

/// The picture's file in the shared folder, and the file that holds the session's name once it shows.
inline constexpr const char* SCREEN_FILE = "host-screen.ppm";
inline constexpr const char* SESSION_FILE = "session";

/// Writes the bytes beside the target and renames them over it; false when either fails.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes);
bool WriteScreenPicture(const std::filesystem::path& path, const engine::RgbImage& image);
/// The picture in the file: a binary PPM of a sane size, else an empty image.
engine::RgbImage ReadScreenPicture(const std::filesystem::path& path);

/// Makes the shared folder afresh (what an earlier run left is removed); false with the reason.
bool MakeExchangeFolder(const std::filesystem::path& folder, std::string& error);

/// The relay a run of phone processes meets through: the one named, or one the run serves itself on a
/// free loopback port.
struct RunRelay {
    std::unique_ptr<platform::net::RelayServer> own;
    std::string address; ///< ADDR:PORT; empty when none could be opened
    /// error says why when address stays empty.
    static RunRelay Open(const std::string& named, std::string& error);
    RunRelay();
    RunRelay(RunRelay&&) noexcept;
    ~RunRelay();
    /// Serves the run's own relay for up to the time given, or only waits that long.
    void ServeOrWait(int milliseconds);
};

} // namespace dribbix::sim
