#pragma once
// The one font the interface is drawn with, loaded into an ImGui font atlas. The window and the layout
// check load it through here, so texts are measured as they are drawn.
struct ImFont;
struct ImFontAtlas;

namespace dribbix::play {

/// Adds the interface font to the atlas: DejaVu Sans Bold when installed, else ImGui's small built-in
/// font (logged). Never null.
ImFont* AddUiFont(ImFontAtlas& atlas);

} // namespace dribbix::play
