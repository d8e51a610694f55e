/*
 * Turns colours into linear-light luminance to measure contrast, and shifts text colours until
 * they can be read. ReadableOn takes black or white from TextColorOn, then tests ever stronger
 * mixes with ContrastRatio and returns the first that passes.
 */
#include "game/ui/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

float Linear(float channel) {
    // Clamping keeps luminance within 0..1, and so every ratio within 1..21.
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const engine::Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Alpha stays that of from, whatever to carries.
engine::Color Mix(const engine::Color& from, const engine::Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a};
}

// Steps of the mix towards white or black: fine enough that the result stays near the wanted colour.
constexpr int MIX_STEPS = 50;

} // namespace

float ContrastRatio(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color ReadableOn(const engine::Color& text, const engine::Color& background, float ratio) {
    if (ContrastRatio(text, background) >= ratio) return text;
    const engine::Color towards = TextColorOn(background);
    for (int step = 1; step <= MIX_STEPS; ++step) {
        const engine::Color mixed = Mix(text, towards, float(step) / MIX_STEPS);
        if (ContrastRatio(mixed, background) >= ratio) return mixed;
    }
    // Reached when even pure black or white misses the ratio, such as one above 21. The default
    // 4.5 is always reachable: the worst background still allows about 4.58.
    return {towards.r, towards.g, towards.b, text.a};
}

engine::Color TextColorOn(const engine::Color& background) {
    // A tie goes to white.
    return ContrastRatio(engine::Color::White(), background) >=
                   ContrastRatio(engine::Color::Black(), background)
               ? engine::Color::White()
               : engine::Color::Black();
}

} // namespace game
