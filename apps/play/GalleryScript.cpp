#include "apps/play/GalleryScript.h"

namespace dribbix::play {

const std::string_view GALLERY_SCRIPT = R"(
frames 2
screenshot 01-intro.png
)";

} // namespace dribbix::play
