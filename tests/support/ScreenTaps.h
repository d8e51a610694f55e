#pragma once
// Presses controls as a finger does: at the centre of the control's box on screen, through the same
// pointer routing as the window. A control that another widget covers there, or that is not shown,
// fails the press with the reason, so a test cannot reach what a player cannot.
#include "engine/core/Engine.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiLayout.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace test_support {

/// Down at the control's centre, one frame, up there, one frame. frame runs one game frame.
inline testing::AssertionResult Tap(engine::Engine& engine, const engine::GameObject* control,
                                    const std::function<void()>& frame) {
    if (!control) return testing::AssertionFailure() << "no such control is active";
    std::string why;
    const auto point = engine::TapPoint(engine, *control, why);
    if (!point) return testing::AssertionFailure() << "cannot tap: " << why;
    engine::PointerRouter router(engine);
    router.Pointer(engine::TouchPhase::Began, *point);
    frame();
    router.Pointer(engine::TouchPhase::Ended, *point);
    frame();
    return testing::AssertionSuccess();
}

/// The active control of that name, or the child at path below the active object named panel.
inline engine::GameObject* Control(const engine::Engine& engine, const std::string& name,
                                   const std::string& panel = {}) {
    if (panel.empty()) return engine.Find(name);
    engine::GameObject* parent = engine.Find(panel);
    return parent ? parent->FindChild(name) : nullptr;
}

inline testing::AssertionResult TapNamed(engine::Engine& engine, const std::string& name,
                                         const std::string& panel = {}) {
    engine::GameObject* control = Control(engine, name, panel);
    if (!control) return testing::AssertionFailure() << "no active control '" << panel << "/" << name << "'";
    return Tap(engine, control, [&] { engine.Step(engine.fixedFrameTime); });
}

} // namespace test_support
