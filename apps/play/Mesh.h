#pragma once
// Unit shapes for drawing, built on the CPU once: positions and normals in the shape's local axes,
// sized so that scaling by ShapeRenderer::size gives the shape's extents.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace dribbix::play {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; ///< triangles
};

/// A cube of side 1 centred at the origin.
Mesh MakeBox();
/// A sphere of diameter 1.
Mesh MakeSphere(int rings = 16, int segments = 24);
/// A cylinder of diameter 1 and height 1 along y, centred, capped.
Mesh MakeCylinder(int segments = 24);
/// A ring in the x-z plane whose tube's centre line has diameter 1; tubeRatio = tube diameter.
Mesh MakeTorus(float tubeRatio, int rings = 32, int sides = 12);
/// A square of side 1 in the x-y plane facing -z.
Mesh MakeQuad();
/// A box of that size (metres, centred) whose edges and corners are rounded to that radius.
Mesh MakeRoundedBox(glm::vec3 size, float radius, int steps = 6);
/// Appends a round cord from a to b of that radius, with that many sides (a net's string).
void AppendTube(Mesh& mesh, glm::vec3 a, glm::vec3 b, float radius, int sides);

} // namespace dribbix::play
