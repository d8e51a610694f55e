#pragma once
// Physical lengths on the screen. Gestures are tuned in centimetres so that a swipe feels the same on
// every phone; a screen that reports a density counts 94.49 pixels to the centimetre, one that reports
// none 62.99.
namespace engine {

class Engine;

constexpr float PIXELS_PER_CENTIMETRE_WITH_DENSITY = 94.49f;
constexpr float PIXELS_PER_CENTIMETRE_WITHOUT_DENSITY = 62.99f;
/// Lengths this close to a limit count as on it: a stroke drawn to exactly 2 cm comes back from the
/// pixel round trip a hair short.
constexpr float CENTIMETRE_SLACK = 1e-4f;

/// Centimetres covered by a length in pixels on the engine's screen.
float PixelsToCentimetres(const Engine& engine, float pixels);

} // namespace engine
