#pragma once
// The joining phone's camera in a window: it sees the X display the window is on (through libX11), as a phone
// held up to the screens of the desktop would, but never its own window, which is painted out as the phone's
// own screen is out of its camera's view. The host's window on the same screen is what it is pointed at.
//
// A grab of a large screen takes milliseconds, so it runs on a thread of its own, with a display connection
// of its own, and only when asked: the scanner asks while its decoder is free, and takes the picture at a
// later frame. The screen comes through a shared-memory segment (MIT-SHM) where the display offers one, and
// is fitted to the phone's screen straight from the display's pixel layout.
#include "platform/camera/CameraPictureSource.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace dribbix::play {

/// A rectangle of the screen in pixels, top left origin.
struct ScreenRect {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
};

class ScreenGrabber;

class DisplayCamera final : public platform::CameraPictureSource {
public:
    /// Connects to the display named by DISPLAY; null with a message in error when there is none. ownWindow
    /// gives the window's place on the screen at each picture (called on the main loop).
    static std::unique_ptr<DisplayCamera> Open(std::function<ScreenRect()> ownWindow, std::string& error);
    /// Waits for a running grab, then stops the thread.
    ~DisplayCamera() override;
    DisplayCamera(const DisplayCamera&) = delete;
    DisplayCamera& operator=(const DisplayCamera&) = delete;

    /// The whole screen with the own window painted grey, fitted into width × height, once a grab asked for
    /// at an earlier call has finished; empty until then (a new grab is asked for when none runs), and empty
    /// (logged once) when the display refuses.
    engine::RgbImage Capture(int width, int height) override;

private:
    struct Request {
        int width = 0, height = 0;
        ScreenRect ownWindow;
    };
    DisplayCamera() = default;
    void Run();

    std::unique_ptr<ScreenGrabber> grabber_; // used by the thread only
    std::function<ScreenRect()> ownWindow_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> request_;        // guarded by mutex_: asked for, not yet taken by the thread
    bool grabbing_ = false;                 // guarded by mutex_
    std::optional<engine::RgbImage> ready_; // guarded by mutex_: the finished picture and its size
    int readyWidth_ = 0, readyHeight_ = 0;  // guarded by mutex_
    std::chrono::steady_clock::time_point readyAt_; // guarded by mutex_
    bool stopping_ = false;                         // guarded by mutex_
    std::thread thread_;                            // started last, once every member above exists
};

/// Paints the part of the rectangle inside the picture a flat grey.
void PaintOut(engine::RgbImage& picture, const ScreenRect& rect);

} // namespace dribbix::play
