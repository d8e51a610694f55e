#pragma once
// How phones of a headless run in separate processes see the host's screen: the host's process writes
// its screen's picture into a shared folder a few times a second (a binary PPM, written beside and
// renamed over, so a reader never sees half of one) and a joining phone's camera reads it.
#include "engine/render/FrameCapture.h"

#include <filesystem>
#include <string>

namespace dribbix::sim {

/// The picture's file in the shared folder, and the file that holds the session's name once it shows.
inline constexpr const char* SCREEN_FILE = "host-screen.ppm";
inline constexpr const char* SESSION_FILE = "session";

/// Writes the bytes beside the target and renames them over it; false when either fails.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes);
bool WriteScreenPicture(const std::filesystem::path& path, const engine::RgbImage& image);
/// The picture in the file: a binary PPM of a sane size, else an empty image.
engine::RgbImage ReadScreenPicture(const std::filesystem::path& path);

} // namespace dribbix::sim
