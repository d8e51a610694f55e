#pragma once
// A camera that sees one still picture all the time (`--camera-image`): a code scanner pointed at a
// photo of a host's screen.
#include "platform/camera/CameraPictureSource.h"

#include <utility>

namespace platform {

class StillCamera final : public CameraPictureSource {
public:
    explicit StillCamera(engine::RgbImage picture) : picture_(std::move(picture)) {}
    engine::RgbImage TakePicture() override { return picture_; }

private:
    engine::RgbImage picture_;
};

} // namespace platform
