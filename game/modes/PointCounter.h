#pragma once
// The count-up of gained points on both results panels: "+v XP" grows every frame by the frame's share
// of the total (at least 1) until it shows "+xp XP".
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Widgets.h"

#include <cstdint>
#include <string>

namespace game {

/// Counts the text up to "+" xp and the unit's name from the localisation table, starting in the frame it
/// is started; ends when xp is shown. A missing text is counted silently.
engine::Task CountUpPoints(engine::Engine& engine, engine::Ref<engine::Text> text, int32_t xp);
/// "+" value, a space and the experience unit ("+456 XP").
std::string GainedXpText(engine::Engine& engine, int64_t value);

} // namespace game
