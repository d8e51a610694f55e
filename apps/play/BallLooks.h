#pragma once
// How each kind of ball looks, for the room's renderer and the interface's ball pictures: its leather
// colour (the templates' colours), the seams, how glossy it is and the glow of the livelier kinds.
#include <glm/glm.hpp>
#include <string_view>

namespace dribbix::play {

struct BallLook {
    glm::vec3 leather{0.93f, 0.45f, 0.13f};
    glm::vec3 seam{0.08f, 0.05f, 0.04f};
    float sheen = 0.25f;  ///< 0 matte .. 1 glassy
    glm::vec4 glow{0.0f}; ///< colour and strength of a halo; alpha 0 for none
};

/// The look of a ball by its name ("Classic", "Ice", ...); the Classic look for an unknown name.
const BallLook& BallLookOf(std::string_view name);

} // namespace dribbix::play
