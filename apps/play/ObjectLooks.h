#pragma once
// What the room's things look like beyond their shapes' colours: each ball kind's skin, sheen and glow,
// the metal rim, a glass backboard, bonuses that glow and turn, a hoop still being placed shown
// see-through, and the modelled parts the game has no object for: the padded pole on its base with the
// arms that hold the board, the board's frame and painted lines, the rim's mounting plate, the
// decorations' stems, soft contact shadows where things meet the ground and the reticle on the placing
// point. Only looks: the hoop's colliders and sizes are the game's.
#include "apps/play/BallLooks.h"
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
    enum Kind { Plain = 0, Ball = 1, Metal = 2, Glow = 3, Glass = 4, Screen = 5 };
    Kind kind = Plain;
    float sheen = 0;
    glm::vec4 glow{0.0f};           ///< colour and strength of its own light
    const BallLook* skin = nullptr; ///< the skin of a ball or a decoration
};

struct ShapeDress {
    SurfaceFinish finish;
    float alpha = 1;      ///< multiplies the colour's opacity
    glm::mat4 turn{1.0f}; ///< world-space spin about the object's position, applied after its pose
    glm::vec3 stretch{1}; ///< drawn scaled in its own axes (a pumpkin flatter than its collider)
    bool hidden = false;  ///< drawn by modelled parts of RoomExtras instead
    bool castsShadow = true;
};

/// The frame's view of the game: which hoop is still being placed, the game time, and whether the
/// key light casts real shadows (else soft blobs stand in for them).
struct DressContext {
    const engine::GameObject* previewRoot = nullptr; ///< the hoop following the aim, null when none
    double now = 0;
    bool realShadows = false;
};

DressContext DressContextOf(const engine::Engine& engine, bool realShadows);
ShapeDress DressOf(const engine::ShapeRenderer& shape, const DressContext& context);

struct ExtraSolid {
    engine::ShapeKind kind = engine::ShapeKind::Box;
    glm::mat4 model{1.0f}; ///< scales a unit shape; places a rounded box of its own size
    engine::Color color;
    SurfaceFinish finish;
    /// A box with rounded edges of this size and radius (metres before the model), when the radius is
    /// above 0.
    glm::vec3 rounded{0.0f};
    float roundRadius = 0;
    bool castsShadow = true;
};

/// The modelled parts, contact shadows and the placing reticle for this frame, for the things the view
/// draws (drawn tells which objects those are).
std::vector<ExtraSolid> RoomExtras(const engine::Engine& engine, const DressContext& context,
                                   const std::function<bool(const engine::GameObject&)>& drawn);

} // namespace dribbix::play
