#pragma once
// What the room's things look like beyond their shapes' colours: each ball kind's leather with seams,
// sheen and glow, the metal rim, bonuses that glow and turn, a hoop still being placed shown see-through,
// and the solids the game has no object for: soft contact shadows under balls, hoops and bonuses (what
// makes an AR object look anchored), a frame round each backboard and the reticle on the placing point.
#include "engine/render/Visuals.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Engine;
}

namespace dribbix::play {

/// How a solid's surface is shaded beyond its colour.
struct SurfaceFinish {
    enum Kind { Plain = 0, Ball = 1, Metal = 2, Glow = 3 };
    Kind kind = Plain;
    glm::vec3 seam{0.0f};
    float sheen = 0;
    glm::vec4 glow{0.0f}; ///< colour and strength of its own light
};

struct ShapeDress {
    SurfaceFinish finish;
    float alpha = 1;      ///< multiplies the colour's opacity
    glm::mat4 turn{1.0f}; ///< world-space spin about the object's position, applied after its pose
};

/// The frame's view of the game: which hoop is still being placed, the game time.
struct DressContext {
    const engine::GameObject* previewRoot = nullptr; ///< the hoop following the aim, null when none
    double now = 0;
};

DressContext DressContextOf(const engine::Engine& engine);
ShapeDress DressOf(const engine::ShapeRenderer& shape, const DressContext& context);

struct ExtraSolid {
    engine::ShapeKind kind = engine::ShapeKind::Box;
    glm::mat4 model{1.0f}; ///< scales a unit shape
    engine::Color color;
    SurfaceFinish finish;
};

/// Contact shadows, backboard frames and the placing reticle for this frame, for the things the view
/// draws (drawn tells which objects those are).
std::vector<ExtraSolid> RoomExtras(const engine::Engine& engine, const DressContext& context,
                                   const std::function<bool(const engine::GameObject&)>& drawn);

} // namespace dribbix::play
