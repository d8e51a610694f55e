#pragma once
// Text that stays readable in a player's colour: the contrast ratio of two colours as the web's
// accessibility guidelines define it, and the nearest colour to a wanted one that reaches a ratio.
#include "engine/core/Color.h"

namespace game {

/// The least contrast ratio of body text against its background.
inline constexpr float MIN_TEXT_CONTRAST = 4.5f;

/// (L1 + 0.05) / (L2 + 0.05) of the two colours' relative luminances, the lighter over the darker: 1 for
/// equal colours, 21 for black on white. Alpha is not looked at.
float ContrastRatio(const engine::Color& a, const engine::Color& b);

/// The text colour mixed with white (on a dark background) or black (on a light one) just far enough
/// to reach the ratio against the background; unchanged when it reaches it already.
engine::Color ReadableOn(const engine::Color& text, const engine::Color& background,
                         float ratio = MIN_TEXT_CONTRAST);

/// Black or white, whichever contrasts more with the background.
engine::Color TextColorOn(const engine::Color& background);

} // namespace game
