#include "game/services/BackgroundScreenShotCapturer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"

#include <cstring>
#include <memory>

namespace game {
namespace {

// A side × side opaque picture with the captured part at its bottom left; what lay beyond the screen
// (a square taller than a wide screen) stays black.
std::shared_ptr<engine::Texture> SquarePicture(const engine::RgbImage& part, int side) {
    auto picture = std::make_shared<engine::Texture>();
    picture->name = "ScreenShot";
    picture->width = side;
    picture->height = side;
    picture->rgba.assign(size_t(side) * size_t(side) * 4, 0);
    for (size_t i = 3; i < picture->rgba.size(); i += 4)
        picture->rgba[i] = 255;
    // Both pictures run from their top rows; the part's bottom row lands on the picture's bottom row.
    const int firstRow = side - part.height;
    for (int row = 0; row < part.height; ++row) {
        for (int col = 0; col < part.width; ++col) {
            const uint8_t* from = &part.rgb[(size_t(row) * size_t(part.width) + size_t(col)) * 3];
            uint8_t* to = &picture->rgba[(size_t(firstRow + row) * size_t(side) + size_t(col)) * 4];
            std::memcpy(to, from, 3);
        }
    }
    return picture;
}

engine::Task CaptureSequence(BackgroundScreenShotCapturer& self) {
    co_await engine::EndOfFrame{};
    engine::Engine& engine = self.engine();
    const auto rect =
        BackgroundScreenShotCapturer::CaptureRectFor(engine.screen().width, engine.screen().height);
    if (rect.width <= 0) {
        engine::Log::Error("Screenshot not taken: the screen has no size");
        co_return;
    }
    const engine::RgbImage frame = engine.System<engine::FrameCapture>().ReadPixels();
    const engine::RgbImage part = engine::CropBottomLeft(frame, rect.x, rect.y, rect.width, rect.height);
    if (part.empty()) {
        engine::Log::Error("Screenshot not taken: no frame to read");
        co_return;
    }
    std::shared_ptr<const engine::Texture> picture = SquarePicture(part, rect.width);
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    engine::Image* frameImage = self.screenShotImageFrame.get();
    if (!frameImage) {
        engine::Log::Error("Screenshot taken but not shown: no image frame");
        co_return;
    }
    // The engine's sprites have no rectangle of their own: the whole picture shows, upright, from its
    // bottom-left corner.
    frameImage->sprite = engine::Sprite{picture};
}

} // namespace

BackgroundScreenShotCapturer::CaptureRect BackgroundScreenShotCapturer::CaptureRectFor(int screenWidth,
                                                                                       int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    int y = 0;
    if (screenWidth / 2 < screenHeight / 3) y = screenHeight / 3 - screenWidth / 2;
    return {0, y, screenWidth, screenWidth};
}

void BackgroundScreenShotCapturer::CaptureScreenShot() {
    StartTask(CaptureSequence(*this));
}

} // namespace game
