/*
 * Grabs the X screen on a worker thread and hands each picture to the main loop at a later call.
 * Capture either takes a finished picture or leaves a request under mutex_ and wakes the thread;
 * Run takes the request, grabs without the lock and stores the result with its size and time. The
 * grabber tries a shared-memory segment first and falls back to an image copied by Xlib, then
 * greys out the own window and fits the rest to the requested size. Open sets up the grabber and
 * the window callback before it starts the thread, and the destructor joins the thread before
 * either goes.
 */
#include "apps/play/DisplayCamera.h"

#include "engine/core/Log.h"
#include "platform/desktop/camera/PictureFit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace dribbix::play {
namespace {

// How long a grabbed picture stands for what the screen shows.
constexpr std::chrono::milliseconds MAX_PICTURE_AGE{300};

// The phone's own screen, out of its camera's view.
constexpr uint8_t PAINTED_OUT = 128;

// One colour channel of a pixel, by the visual's mask, as 0..255.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // A zero mask would make the shift as wide as the type and the divisor zero. Otherwise the
    // channel's own maximum is scaled to 255: with mask 0xf800 the shift is 11 and top is 31, so a
    // field of 16 gives 16 * 255 / 31 = 131.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    return uint8_t(((pixel & mask) >> shift) * 255 / top);
}

// The usual layout: 32-bit little-endian pixels, 8 bits a channel (BGRX in memory).
bool IsBgrx(const XImage& image) {
    // PaintOutRows and the direct fit both count on four bytes a pixel in this order; a picture
    // that fails the test is read pixel by pixel instead.
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xff0000 &&
           image.green_mask == 0xff00 && image.blue_mask == 0xff;
}

// A display that refuses the shared segment (a remote one) says so through an X error, which would otherwise
// end the process.
std::atomic<bool> attachRefused{false};
// Xlib ignores the return value, so the flag is the only result; MakeSegment reads it after a
// sync.
int NoteAttachError(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

} // namespace

// The screen's pixels, grabbed into one shared segment kept from grab to grab.
class ScreenGrabber {
public:
    // Takes over the connection, which the destructor closes. The query only tells that the server
    // knows the extension; whether it can attach to our memory shows in MakeSegment.
    explicit ScreenGrabber(Display* display) : display_(display), shmOffered_(XShmQueryExtension(display)) {}
    ~ScreenGrabber() {
        // Detaching needs the connection, so the segment goes first.
        DropSegment();
        XCloseDisplay(display_);
    }
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    engine::RgbImage Grab(const ScreenRect& ownWindow, int width, int height) {
        const int screen = DefaultScreen(display_);
        const int screenW = DisplayWidth(display_, screen), screenH = DisplayHeight(display_, screen);
        // The first grab makes the segment, and a differing screen size replaces it. One failure
        // clears shmOffered_, so later grabs don't try again.
        if (shmOffered_ && (!shared_ || shared_->width != screenW || shared_->height != screenH)) {
            DropSegment();
            shmOffered_ = MakeSegment(screenW, screenH);
        }
        const Window root = RootWindow(display_, screen);
        // If the shared grab fails or has another layout, the same call still goes on through
        // Xlib. Painting over the segment is harmless because the next grab overwrites it.
        if (shared_ && XShmGetImage(display_, root, shared_, 0, 0, AllPlanes) && IsBgrx(*shared_)) {
            PaintOutRows(*shared_, ownWindow);
            // Four bytes a pixel, with red at offset 2, green at 1 and blue at 0, as IsBgrx has
            // just established.
            return platform::FitPixels({reinterpret_cast<const uint8_t*>(shared_->data), shared_->width,
                                        shared_->height, size_t(shared_->bytes_per_line), 4, 2, 1, 0},
                                       width, height);
        }
        return GrabThroughXlib(root, screenW, screenH, ownWindow, width, height);
    }

private:
    // A failing step leaves through DropSegment once there is something to undo, so shared_ ends
    // up either attached and usable or null.
    bool MakeSegment(int screenW, int screenH) {
        const int screen = DefaultScreen(display_);
        shared_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                  unsigned(DefaultDepth(display_, screen)), ZPixmap, nullptr, &segment_,
                                  unsigned(screenW), unsigned(screenH));
        if (!shared_) return false;
        // The image is created first, without data, because its bytes_per_line sets the segment's
        // size: 7680 bytes by 1080 rows makes 8294400.
        segment_.shmid =
            shmget(IPC_PRIVATE, size_t(shared_->bytes_per_line) * size_t(shared_->height), IPC_CREAT | 0600);
        if (segment_.shmid < 0) return DropSegment();
        segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        // Marked for removal at once: it goes when both sides have let go, even after a crash.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        // shmat reports failure as -1, not null; the address is cleared so that DropSegment
        // doesn't try to unmap it.
        if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
            segment_.shmaddr = nullptr;
            return DropSegment();
        }
        shared_->data = segment_.shmaddr;
        segment_.readOnly = False;
        attachRefused = false;
        // Errors of earlier requests are delivered to the previous handler here, so they can't
        // pass for a refused attach.
        XSync(display_, False);
        auto previous = XSetErrorHandler(NoteAttachError);
        // XShmAttach only sends a request. The sync waits until the server has handled it, so a
        // refusal has set the flag before it is read and before the old handler returns.
        const bool attached = XShmAttach(display_, &segment_) && (XSync(display_, False), !attachRefused);
        XSetErrorHandler(previous);
        attached_ = attached;
        if (!attached) {
            engine::Log::Info("DisplayCamera: the display shares no memory; the "
                              "screen is copied instead");
            return DropSegment();
        }
        return true;
    }

    // Cleans up from whatever stage MakeSegment reached, and does nothing on a second call since
    // each field is reset. The constant false lets callers return it as their own failure.
    bool DropSegment() {
        if (attached_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
        }
        attached_ = false;
        if (segment_.shmaddr) shmdt(segment_.shmaddr);
        segment_ = {};
        if (shared_) {
            shared_->data = nullptr; // the segment's, not Xlib's to free
            XDestroyImage(shared_);
        }
        shared_ = nullptr;
        return false;
    }

    static void PaintOutRows(XImage& image, const ScreenRect& rect) {
        // Clamping both edges cuts the window to the screen: origin -100 and width 800 paint
        // columns 0 to 699. A window wholly outside gives equal edges and paints nothing.
        const int x0 = std::clamp(rect.origin.x, 0, image.width);
        const int y0 = std::clamp(rect.origin.y, 0, image.height);
        const int x1 = std::clamp(rect.origin.x + std::max(0, rect.size.x), 0, image.width);
        const int y1 = std::clamp(rect.origin.y + std::max(0, rect.size.y), 0, image.height);
        for (int y = y0; y < y1; ++y)
            std::memset(image.data + ptrdiff_t(y) * image.bytes_per_line + ptrdiff_t(x0) * 4, PAINTED_OUT,
                        size_t(x1 - x0) * 4);
    }

    engine::RgbImage GrabThroughXlib(Window root, int screenW, int screenH, const ScreenRect& ownWindow,
                                     int width, int height) {
        XImage* image =
            XGetImage(display_, root, 0, 0, unsigned(screenW), unsigned(screenH), AllPlanes, ZPixmap);
        if (!image) {
            // Grabs are asked for again and again, so a lasting refusal would otherwise fill the
            // log.
            if (!refusalLogged_)
                engine::Log::Warning("DisplayCamera: the display gave no picture of the screen");
            refusalLogged_ = true;
            return {};
        }
        engine::RgbImage fitted;
        if (IsBgrx(*image)) {
            PaintOutRows(*image, ownWindow);
            fitted = platform::FitPixels({reinterpret_cast<const uint8_t*>(image->data), image->width,
                                          image->height, size_t(image->bytes_per_line), 4, 2, 1, 0},
                                         width, height);
        } else {
            // Any other layout goes through Xlib and the masks, slowly.
            engine::RgbImage picture{image->width, image->height, {}};
            picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
            uint8_t* out = picture.rgb.data();
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x, out += 3) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    out[0] = Channel(pixel, image->red_mask);
                    out[1] = Channel(pixel, image->green_mask);
                    out[2] = Channel(pixel, image->blue_mask);
                }
            // The rectangle is in screen pixels, so it has to be painted before the picture is
            // scaled.
            PaintOut(picture, ownWindow);
            fitted = platform::FitPicture(picture, width, height);
        }
        XDestroyImage(image);
        return fitted;
    }

    Display* display_;
    bool shmOffered_;
    // Null, or an image whose data points into segment_.
    XImage* shared_ = nullptr;
    XShmSegmentInfo segment_{};
    bool attached_ = false;
    bool refusalLogged_ = false;
};

void PaintOut(engine::RgbImage& picture, const ScreenRect& rect) {
    // The writes below rely on the width and height matching the size of the buffer.
    if (!picture.wellFormed()) return;
    const int x0 = std::clamp(rect.origin.x, 0, picture.width);
    const int y0 = std::clamp(rect.origin.y, 0, picture.height);
    const int x1 = std::clamp(rect.origin.x + std::max(0, rect.size.x), 0, picture.width);
    const int y1 = std::clamp(rect.origin.y + std::max(0, rect.size.y), 0, picture.height);
    for (int y = y0; y < y1; ++y)
        std::fill_n(picture.rgb.begin() + (ptrdiff_t(y) * picture.width + x0) * 3, size_t(x1 - x0) * 3,
                    PAINTED_OUT);
}

std::unique_ptr<DisplayCamera> DisplayCamera::Open(std::function<ScreenRect()> ownWindow,
                                                   std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "the camera cannot see the screen: no X display (DISPLAY is not "
                "set or refuses)";
        return nullptr;
    }
    // The constructor is private, so std::make_unique can't reach it.
    std::unique_ptr<DisplayCamera> camera(new DisplayCamera());
    camera->grabber_ = std::make_unique<ScreenGrabber>(display);
    camera->ownWindow_ = std::move(ownWindow);
    // The raw pointer stays valid for the thread's whole life because the destructor joins before
    // any member is destroyed.
    camera->thread_ = std::thread([raw = camera.get()] { raw->Run(); });
    return camera;
}

DisplayCamera::~DisplayCamera() {
    {
        // Set under the lock, so the thread can't miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

engine::RgbImage DisplayCamera::Capture(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        // A picture left lying (the scanner closed meanwhile) shows a screen that may have changed since.
        if (ready_ && readyWidth_ == width && readyHeight_ == height &&
            std::chrono::steady_clock::now() - readyAt_ < MAX_PICTURE_AGE) {
            engine::RgbImage picture = std::move(*ready_);
            ready_.reset();
            return picture;
        }
        ready_.reset(); // grabbed for another size, or too long ago
        // A request is waiting or a grab is running; its result will serve a later call.
        if (grabbing_ || request_) return {};
    }
    // The window's place is read here, on the main loop, where the window lives.
    const ScreenRect own = ownWindow_ ? ownWindow_() : ScreenRect{};
    {
        std::lock_guard lock(mutex_);
        request_ = Request{width, height, own};
    }
    wake_.notify_one();
    return {};
}

void DisplayCamera::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || request_; });
        // Stopping comes before a waiting request, which is dropped.
        if (stopping_) return;
        const Request request = *request_;
        request_.reset();
        grabbing_ = true;
        // The grab runs unlocked so that Capture returns at once meanwhile; grabbing_ keeps it
        // from asking for another.
        lock.unlock();
        engine::RgbImage picture = grabber_->Grab(request.ownWindow, request.width, request.height);
        lock.lock();
        grabbing_ = false;
        // A refused grab is stored too, as an empty picture: one Capture hands it out, and the
        // next asks again.
        ready_ = std::move(picture);
        readyWidth_ = request.width;
        readyHeight_ = request.height;
        readyAt_ = std::chrono::steady_clock::now();
    }
}

} // namespace dribbix::play
