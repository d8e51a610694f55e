/*
 * Converts with one of two fixed divisors: the reported dpi only selects between them, and
 * negative lengths keep their sign.
 */
#include "engine/input/ScreenUnits.h"

#include "engine/core/Engine.h"

namespace engine {

float PixelsToCentimetres(const Engine& engine, float pixels) {
    const bool densityReported = engine.screen().dpi > 0.0f;
    return pixels /
           (densityReported ? PIXELS_PER_CENTIMETRE_WITH_DENSITY : PIXELS_PER_CENTIMETRE_WITHOUT_DENSITY);
}

} // namespace engine
