/*
 * Captures the whole X screen as an RGB picture, greys out the program's own window and fits the
 * result to the size asked for. Open makes the connection that each Capture reads through and the
 * destructor closes it. The window's place is asked for after the screen has been copied, and the
 * painting comes before the fitting because the rectangle is in screen pixels.
 */
#include "apps/play/DisplayCamera.h"

#include "engine/core/Log.h"
#include "platform/desktop/camera/PictureFit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <cstdint>

namespace dribbix::play {
namespace {

// The phone's own screen, out of its camera's view.
constexpr uint8_t PAINTED_OUT = 128;

// One colour channel of a pixel, by the visual's mask, as 0..255.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no lowest bit: the shift would be the full width of the type, which is
    // undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    // Scales by the channel's own maximum, so narrow channels fill the range too. With mask 0xf800
    // the shift is 11 and top is 31; a channel value of 16 gives 16 * 255 / 31 = 131.
    return uint8_t(((pixel & mask) >> shift) * 255 / top);
}

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

void PaintOut(engine::RgbImage& picture, const ScreenRect& rect) {
    if (!picture.wellFormed()) return;
    // Both edges are clamped to the picture, so a window partly off the screen paints just its
    // visible part: origin -50 and width 200 give columns 0 to 149. One wholly outside gives equal
    // edges and paints nothing.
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
        error = "the camera cannot see the screen: no X display (DISPLAY is not set or refuses)";
        return nullptr;
    }
    // Plain new, because make_unique cannot reach the private constructor. From here the camera
    // owns the connection.
    std::unique_ptr<DisplayCamera> camera(new DisplayCamera());
    camera->display_ = display;
    camera->ownWindow_ = std::move(ownWindow);
    return camera;
}

DisplayCamera::~DisplayCamera() {
    if (display_) XCloseDisplay(AsDisplay(display_));
}

engine::RgbImage DisplayCamera::Capture(int width, int height) {
    Display* display = AsDisplay(display_);
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XImage* image = XGetImage(display, root, 0, 0, unsigned(DisplayWidth(display, screen)),
                              unsigned(DisplayHeight(display, screen)), AllPlanes, ZPixmap);
    if (!image) {
        // Logged once per camera, since a display that refuses may do so at each capture.
        if (!refusalLogged_) engine::Log::Warning("DisplayCamera: the display gave no picture of the screen");
        refusalLogged_ = true;
        return {};
    }
    engine::RgbImage picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
    // The usual layout (32-bit little-endian pixels, 8 bits a channel: BGRX in memory) is copied byte by
    // byte; anything else goes through Xlib and the masks, slowly.
    const bool bgrx = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int y = 0; y < image->height; ++y) {
        // Rows start bytes_per_line apart, which may be more than the pixels need because of
        // padding. The output rows are packed at three bytes a pixel.
        const auto* row =
            reinterpret_cast<const uint8_t*>(image->data + ptrdiff_t(y) * image->bytes_per_line);
        uint8_t* out = picture.rgb.data() + size_t(y) * size_t(picture.width) * 3;
        for (int x = 0; x < image->width; ++x, out += 3) {
            if (bgrx) {
                // Memory holds blue, green, red and an unused byte, so red is taken from offset 2
                // and blue from 0.
                out[0] = row[4 * x + 2];
                out[1] = row[4 * x + 1];
                out[2] = row[4 * x];
                continue;
            }
            const unsigned long pixel = XGetPixel(image, x, y);
            out[0] = Channel(pixel, image->red_mask);
            out[1] = Channel(pixel, image->green_mask);
            out[2] = Channel(pixel, image->blue_mask);
        }
    }
    // Frees the pixel data along with the image, so it comes after the last read of a row.
    XDestroyImage(image);
    if (ownWindow_) PaintOut(picture, ownWindow_());
    return platform::FitPicture(picture, width, height);
}

} // namespace dribbix::play
