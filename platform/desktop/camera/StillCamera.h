#pragma once
// A camera that sees one still picture all the time (`--camera-image`): a code scanner pointed at a
// photo of a host's screen.
#include "platform/camera/CameraPictureSource.h"
#include "platform/desktop/camera/PictureFit.h"

#include <utility>

namespace platform {

class StillCamera final : public CameraPictureSource {
public:
    explicit StillCamera(engine::RgbImage picture) : picture_(std::move(picture)) {}
    /// The picture fitted into the screen's size.
    engine::RgbImage Capture(int width, int height) override { return FitPicture(picture_, width, height); }

private:
    engine::RgbImage picture_;
};

} // namespace platform
