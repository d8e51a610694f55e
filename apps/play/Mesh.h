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

} // namespace dribbix::play
