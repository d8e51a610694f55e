#pragma once
// A camera picture of the phone screen's size from a picture of any size: the whole picture scaled,
// keeping its shape, centred, with grey where it does not reach. A camera's view is never cut off, so
// a code anywhere in it stays in the picture.
#include "engine/render/FrameCapture.h"

namespace platform {

/// The picture fitted into width × height pixels (each output pixel the average of the input pixels it
/// covers); the picture itself when it has that size. Empty for a malformed picture or a size that is
/// not positive.
engine::RgbImage FitPicture(const engine::RgbImage& picture, int width, int height);

} // namespace platform
