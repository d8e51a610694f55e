#pragma once
// How each kind of ball looks, for the room's renderer and the interface's ball pictures: its leather
// colour (the templates' colours), the seams, the pattern of its skin, how glossy it is and the glow of
// the livelier kinds. The themed hoops' loose decorations (pumpkins, snowballs, pinecones, coconuts) have
// looks of their own.
#include <glm/glm.hpp>
#include <span>
#include <string_view>

namespace dribbix::play {

/// What is painted on a skin besides its colour.
enum class SkinPattern { Leather, Frost, Blotches, Flakes, Flames, Pumpkin, Snow, Pinecone, Coconut };

struct BallLook {
    glm::vec3 leather{0.93f, 0.45f, 0.13f};
    glm::vec3 seam{0.08f, 0.05f, 0.04f};
    float sheen = 0.25f;  ///< 0 matte .. 1 glassy
    glm::vec4 glow{0.0f}; ///< colour and strength of a halo; alpha 0 for none
    SkinPattern pattern = SkinPattern::Leather;
    bool seams = true;
};

/// The look of a ball by its name ("Classic", "Ice", ...); the Classic look for an unknown name.
const BallLook& BallLookOf(std::string_view name);

/// The look of a hoop decoration by its object's name ("pumpkin2"); nullptr for a part that is none.
const BallLook* DecorationLookOf(std::string_view objectName);

/// Every ball and decoration look, each once; the renderer makes a skin for each.
std::span<const BallLook* const> AllLooks();

} // namespace dribbix::play
