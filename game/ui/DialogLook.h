#pragma once
// The look every dialog shares.
#include "engine/ui/Widgets.h"

namespace game {

/// The solid backdrop of a dialog: nothing of what lies beneath shows through it.
constexpr engine::Color DIALOG_COLOR{0.08f, 0.08f, 0.12f, 1.0f};

} // namespace game
