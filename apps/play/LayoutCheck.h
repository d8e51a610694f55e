#pragma once
// Looks at the interface as a player sees it and says what is wrong: a shown control that a tap at its
// centre does not reach, two shown controls that overlap, a shown text that runs out of its box
// (or is shrunk far to fit it), overlaps another shown text or lies partly under a panel. Texts are measured
// with the window's fonts and set as the window sets them. What an opaque panel drawn later covers
// completely, and what lies beneath an open dialog (the window dims it), is not shown. It keeps an ImGui
// context of its own, so it serves headless runs without a window.
#include "apps/play/UiFonts.h"

#include <string>
#include <vector>

struct ImGuiContext;

namespace engine {
class Engine;
}

namespace dribbix::play {

class LayoutCheck {
public:
    LayoutCheck();
    ~LayoutCheck();
    LayoutCheck(const LayoutCheck&) = delete;
    LayoutCheck& operator=(const LayoutCheck&) = delete;

    /// The problems of the interface as it stands, one line each; empty when none.
    std::vector<std::string> Check(const engine::Engine& engine) const;

private:
    ImGuiContext* context_ = nullptr;
    UiFonts fonts_;
};

} // namespace dribbix::play
