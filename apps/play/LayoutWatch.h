#pragma once
// Runs the layout check whenever what a game's interface shows has changed (a widget shown, hidden or
// moved, a text changed) and then held still for a frame, and keeps each problem once, in the order
// first seen. A headless run watches every screen a bot passes through this way.
#include "apps/play/LayoutCheck.h"

#include <set>
#include <string>
#include <vector>

namespace dribbix::play {

class LayoutWatch {
public:
    explicit LayoutWatch(const engine::Engine& engine) : engine_(engine) {}
    /// Call after each frame of the game.
    void AfterFrame();
    /// Every problem seen so far, each once.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    const engine::Engine& engine_;
    LayoutCheck check_;
    std::vector<std::string> lastShown_;
    bool changed_ = false;
    std::set<std::string> seen_;
    std::vector<std::string> problems_;
};

} // namespace dribbix::play
