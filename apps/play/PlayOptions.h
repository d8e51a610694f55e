#pragma once
// Options of the desktop window front end, parsed from the command line before any window opens.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dribbix::play {

/// Window size in pixels; the default is half of a 1080 × 2340 phone.
struct WindowSize {
    int width = 540;
    int height = 1170;
    static constexpr int MIN_SIDE = 64;
    static constexpr int MAX_SIDE = 8192;
};

/// A PNG of the window written after the frame has been drawn.
struct ScreenshotRequest {
    int64_t frame = 0; ///< 1 is the first frame
    std::string path;
};

struct PlayOptions {
    WindowSize window;
    bool fullScreen = false;
    std::string scriptFile; ///< empty: no script
    std::vector<ScreenshotRequest> screenshots;
    int64_t frames = 0; ///< quit after this many frames; 0 runs until the window closes
    /// Folder the script's screenshots are written in; empty for paths as the script gives them.
    std::string screenshotFolder;
    /// Folder of a gallery run (every screen in each language); empty for ordinary play.
    std::string gallery;
    /// A PNG or PPM the phone's camera sees instead of the screen; empty: the camera sees the display.
    std::string cameraImage;
    /// Bot phones in this process that join the player's hosted game and play against them.
    int bots = 0;
    /// Seconds of each multiplayer round the player hosts for the bots; none: the game's own length.
    std::optional<int> roundTime;
    /// Shadows and soft corners drawn (true) or not (false); none: drawn unless the machine is too slow.
    std::optional<bool> highQuality;
    /// Frames a second the window paces itself to; none: the game's target frame rate, and no pacing
    /// for a script, which steps fixed frames as fast as it can.
    std::optional<int> fps;
    static constexpr int MAX_FPS = 240;
};

/// The frames a second the window waits for after each frame: the --fps option, else the game's target
/// (0 for none) unless a script runs; 0: no waiting.
int PacedFrameRate(const PlayOptions& options, int targetFrameRate, bool scripted);

/// "WxH", e.g. "540x1170". Empty with a message in error for anything else or a side out of range.
std::optional<WindowSize> ParseWindowSize(std::string_view text, std::string& error);
/// "FRAME:PATH", e.g. "120:menu.png". Empty with a message in error when the frame is not a positive
/// whole number or the path is missing.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error);

} // namespace dribbix::play
