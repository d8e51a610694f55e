#pragma once
// Looks at the interface as a player sees it and says what is wrong: a shown control that a tap at its
// centre does not reach, two shown controls that overlap, a shown text that runs out of its box,
// overlaps another shown text or lies partly under a panel. Texts are measured with the window's font
// and set as the window sets them. What an opaque panel drawn later covers completely is not shown.
#include <memory>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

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
    std::unique_ptr<ImFontAtlas> atlas_;
    ImFont* font_ = nullptr;
};

} // namespace dribbix::play
