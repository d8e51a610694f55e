#pragma once
// The interface's font atlas, rasterised once and then read back from the user's cache folder
// ($XDG_CACHE_HOME/dribbix, else ~/.cache/dribbix): building it from the font files takes a good part of
// the window's start. The cached atlas is keyed by everything the build reads (the font files' bytes, the
// sizes, glyph ranges and options, ImGui's version); any difference, or a file that does not read back
// whole, builds it again and replaces the file.
struct ImFontAtlas;

namespace dribbix::play {

/// Makes the atlas ready (as ImFontAtlas::Build does) from the cache when it holds this atlas, else by
/// building it and storing it there. The fonts must have been added; false when even the build failed.
bool ReadyFontAtlas(ImFontAtlas& atlas);

} // namespace dribbix::play
