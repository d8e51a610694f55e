/*
 * Maps an animation name to one of seven built-in motions and works out its look at a given age.
 * LookAt divides the age by the length from AnimationSeconds to get t in 0..1, then applies the
 * formula for that kind. Nothing is stored between calls, so the caller keeps the start time.
 */
#include "apps/play/UiAnimation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace dribbix::play {
namespace {

enum class Kind { Score, Zero, Time, Appear, Countdown, Star, Pulse };

// Case is ignored. Exact names are tested before fragments, and the first match wins: a name
// holding both "count" and "star" is a Countdown. Other names, even an empty one, become a Pulse.
Kind KindOf(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (n == "makescore") return Kind::Score;
    if (n == "zeroscore") return Kind::Zero;
    if (n == "changetime") return Kind::Time;
    if (n == "play") return Kind::Appear;
    if (n.find("count") != std::string::npos || n.find("tip") != std::string::npos) return Kind::Countdown;
    if (n.find("star") != std::string::npos) return Kind::Star;
    return Kind::Pulse;
}

// 0 → 1 → 0 over t in 0..1.
float Bump(float t) {
    return std::sin(std::clamp(t, 0.0f, 1.0f) * 3.14159265f);
}

} // namespace

double AnimationSeconds(std::string_view name) {
    switch (KindOf(name)) {
    case Kind::Score:
        return 0.4;
    case Kind::Zero:
        return 0.55;
    case Kind::Time:
        return 0.35;
    case Kind::Appear:
        return 1.2;
    case Kind::Countdown:
        return 0.9;
    case Kind::Star:
        return 0.45;
    case Kind::Pulse:
        return 0.4;
    }
    return 0.4;
}

AnimationLook LookAt(std::string_view name, double ageSeconds) {
    const double length = AnimationSeconds(name);
    AnimationLook look;
    // Outside the running time the default look is returned, which changes nothing.
    if (ageSeconds < 0 || ageSeconds >= length) return look;
    const float t = float(ageSeconds / length);
    switch (KindOf(name)) {
    case Kind::Score:
        look.scale = 1 + 0.35f * Bump(t);
        look.flash = {1.0f, 0.85f, 0.2f, 0.35f * Bump(t)};
        break;
    case Kind::Zero:
        // A shake that dies away, in red.
        look.shift.x = 0.06f * std::sin(t * 6.2831853f * 4) * (1 - t);
        // The red fades in step with the shake, which makes four swings of at most 6% of the
        // width.
        look.flash = {1.0f, 0.15f, 0.1f, 0.45f * (1 - t)};
        break;
    case Kind::Time:
        look.scale = 1 + 0.25f * Bump(t);
        look.flash = {1.0f, 0.3f, 0.2f, 0.4f * Bump(t)};
        break;
    case Kind::Appear:
        // Springs in from small, overshoots, settles.
        look.scale = t < 0.5f ? 0.3f + 1.8f * t : 1.2f - 0.4f * (t - 0.5f);
        look.alpha = std::min(1.0f, t * 4);
        look.flash = {1.0f, 1.0f, 1.0f, 0.3f * (1 - t)};
        // Stays at 1 until t = 0.8, then falls to 0 at the end.
        look.reveal = std::min(1.0f, (1 - t) * 5);
        break;
    case Kind::Countdown:
        // Each step lands big and shrinks to size.
        look.scale = 1.7f - 0.7f * std::min(1.0f, t * 2.5f);
        // The size reaches 1 at t = 0.4, after the fade-in has finished at t = 1/6.
        look.alpha = std::min(1.0f, t * 6);
        break;
    case Kind::Star:
        // Grows from 0.2 to 1.1 at t = 0.6, then eases back to 1.
        look.scale = t < 0.6f ? 0.2f + 1.5f * t : 1.1f - 0.25f * (t - 0.6f);
        look.flash = {1.0f, 0.9f, 0.3f, 0.5f * (1 - t)};
        break;
    case Kind::Pulse:
        look.scale = 1 + 0.15f * Bump(t);
        break;
    }
    return look;
}

} // namespace dribbix::play
