#pragma once
// The fixed walk of `dribbix play --gallery`: every screen of the game from a first start, one
// screenshot each, in the script format of InputScript. The walk is split where the game offers no
// way on (an options window that ends a menu visit, Free Style that has no way back): each part is a
// launch of the game on the same progress, the first one a first start. The last part hosts a short
// round for a bot phone, for the screens of a multiplayer game.
#include <array>
#include <cstdint>
#include <string_view>

namespace dribbix::play {

/// The languages the gallery is written in, each into its own subfolder.
constexpr std::array<const char*, 2> GALLERY_LANGUAGES{"en", "de"};
/// A part of the walk that is stuck ends after this many frames.
constexpr int64_t GALLERY_MAX_FRAMES = 30000;

/// Seconds of the multiplayer round the gallery plays with a bot phone.
constexpr int GALLERY_ROUND_TIME = 5;

struct GalleryWalk {
    std::string_view script;
    /// Bot phones that join the game the walk hosts (as `play --bots`).
    int bots = 0;
};

/// The parts of the walk, played one after the other.
extern const std::array<GalleryWalk, 4> GALLERY_WALKS;

} // namespace dribbix::play
