#pragma once
// The fixed walk of `dribbix play --gallery`: every screen of the game from a first start, one
// screenshot each, in the script format of InputScript.
#include <array>
#include <cstdint>
#include <string_view>

namespace dribbix::play {

/// The languages the gallery is written in, each into its own subfolder.
constexpr std::array<const char*, 2> GALLERY_LANGUAGES{"en", "de"};
/// A walk that is stuck ends after this many frames.
constexpr int64_t GALLERY_MAX_FRAMES = 40000;

extern const std::string_view GALLERY_SCRIPT;

} // namespace dribbix::play
