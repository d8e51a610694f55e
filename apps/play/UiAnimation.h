#pragma once
// How the desktop shows an animation trigger or state the game fired on an Animator: a short change
// of scale, position, opacity and tint of the animated widget and everything under it.
#include <glm/glm.hpp>
#include <string_view>

namespace dribbix::play {

struct AnimationLook {
    float scale = 1;       ///< about the widget's centre
    glm::vec2 shift{0.0f}; ///< fractions of the widget's size
    float alpha = 1;       ///< multiplies the opacity
    glm::vec4 flash{0.0f}; ///< colour laid over the widget (alpha = strength)
    /// Opacity the animation lends to texts that rest transparent (a pick-up label shown only while
    /// it plays).
    float reveal = 0;
};

/// Seconds the animation of a trigger or state lasts.
double AnimationSeconds(std::string_view name);
/// The look ageSeconds after the trigger fired; the resting look once it is over.
AnimationLook LookAt(std::string_view name, double ageSeconds);

} // namespace dribbix::play
