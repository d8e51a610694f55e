#pragma once
// The count-up of gained points on both results panels: "+v" grows every frame by the frame's share of
// the total (at least 1) until it shows "+xp".
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Widgets.h"

#include <cstdint>

namespace game {

/// Counts the text up to "+" xp, starting in the frame it is started; ends when xp is shown. A missing
/// text is counted silently.
engine::Task CountUpPoints(engine::Engine& engine, engine::Ref<engine::Text> text, int32_t xp);

} // namespace game
