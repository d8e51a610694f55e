/*
 * Builds triangle meshes on the CPU for a handful of solid shapes. The Make functions start from
 * an empty mesh and fill it either with flat pieces that own their vertices, which keeps edges
 * hard, or with vertex grids that carry smooth normals. AppendTube instead adds to a mesh the
 * caller already holds. An index is a plain position in the vertex list, so vertices may be
 * appended but not reordered. The ring, segment, side and step counts are divisors and must be at
 * least 1.
 */
#include "apps/play/Mesh.h"

#include <algorithm>
#include <cmath>

namespace dribbix::play {
namespace {

constexpr float TAU = 6.28318530718f;

// Stores four vertices of its own for the quad, so faces that meet share none and each keeps its
// flat normal. The corners must follow the outline in order, because the split runs from a to c:
// triangles a b c and a c d.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = uint32_t(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d})
        m.vertices.push_back({p, n});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

// Stitches a (rings + 1) x (columns + 1) vertex grid, laid out row by row, into triangles.
void AddGridIndices(Mesh& m, int rings, int columns) {
    // Indices count from vertex 0, so the grid must be the first thing in the mesh. With 24
    // columns a row holds 25 vertices, and the cell at r = 1, s = 2 has the corners 27, 28, 52 and
    // 53.
    const int row = columns + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < columns; ++s) {
            const auto a = uint32_t(r * row + s), b = a + 1, c = a + uint32_t(row), d = c + 1;
            for (uint32_t i : {a, c, b, b, c, d})
                m.indices.push_back(i);
        }
}

} // namespace

Mesh MakeBox() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            // For axis 0 and sign 1 the centre is (0.5, 0, 0), u runs along y and v along z, so
            // the corners go from (0.5, -0.5, -0.5) to (0.5, 0.5, 0.5).
            const glm::vec3 c = n * h;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

Mesh MakeSphere(int rings, int segments) {
    Mesh m;
    // Both loops run one past the count: the last column repeats the first at a full turn to close
    // the seam, and the first and last rows collapse to the poles at y = 0.5 and -0.5.
    for (int r = 0; r <= rings; ++r) {
        const float phi = float(r) / float(rings) * (TAU / 2);
        for (int s = 0; s <= segments; ++s) {
            const float theta = float(s) / float(segments) * TAU;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    AddGridIndices(m, rings, segments);
    return m;
}

Mesh MakeCylinder(int segments) {
    Mesh m;
    for (int s = 0; s < segments; ++s) {
        const float t0 = float(s) / float(segments) * TAU, t1 = float(s + 1) / float(segments) * TAU;
        const glm::vec3 p0(0.5f * std::cos(t0), 0, 0.5f * std::sin(t0));
        const glm::vec3 p1(0.5f * std::cos(t1), 0, 0.5f * std::sin(t1));
        const glm::vec3 up(0, 0.5f, 0);
        // The facet's flat normal points midway between its two edges. This needs at least three
        // segments: with two, p0 and p1 lie opposite each other and their sum has no direction.
        const glm::vec3 n = glm::normalize(p0 + p1);
        AddQuad(m, p0 - up, p1 - up, p1 + up, p0 + up, n);
        for (float sign : {-1.0f, 1.0f}) {
            // The caps get separate vertices because their normal points along y, while the side's
            // points outwards. Each segment adds one triangle of the fan round the cap's centre.
            const auto base = uint32_t(m.vertices.size());
            const glm::vec3 cap(0, sign, 0);
            m.vertices.push_back({up * sign, cap});
            m.vertices.push_back({p0 + up * sign, cap});
            m.vertices.push_back({p1 + up * sign, cap});
            for (uint32_t i : {0u, 1u, 2u})
                m.indices.push_back(base + i);
        }
    }
    return m;
}

Mesh MakeTorus(float tubeRatio, int rings, int sides) {
    Mesh m;
    // The upper limit keeps the hole open: at 0.95 the tube's radius is 0.475, just under the
    // ring's 0.5. A ratio of 0.1 gives a radius of 0.05 and an outer diameter of 1.1.
    const float tube = std::clamp(tubeRatio, 0.01f, 0.95f) * 0.5f;
    const float ring = 0.5f;
    for (int r = 0; r <= rings; ++r) {
        const float u = float(r) / float(rings) * TAU;
        const glm::vec3 centre(ring * std::cos(u), 0, ring * std::sin(u));
        const glm::vec3 out(std::cos(u), 0, std::sin(u));
        for (int s = 0; s <= sides; ++s) {
            const float v = float(s) / float(sides) * TAU;
            const glm::vec3 n = out * std::cos(v) + glm::vec3(0, std::sin(v), 0);
            m.vertices.push_back({centre + n * tube, n});
        }
    }
    AddGridIndices(m, rings, sides);
    return m;
}

Mesh MakeRoundedBox(glm::vec3 size, float radius, int steps) {
    // Each face of a box is a grid whose points are pulled onto the rounded shape: a point keeps its
    // place within the inner box and moves out along its way from it by the radius.
    Mesh m;
    const glm::vec3 half = size * 0.5f;
    // The radius should be at most half the shortest side. Beyond that the inner box stops at zero
    // while the points still move out by the full radius, past the given size.
    const glm::vec3 inner = glm::max(half - glm::vec3(radius), glm::vec3(0.0f));
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const auto base = uint32_t(m.vertices.size());
            for (int i = 0; i <= steps; ++i)
                for (int j = 0; j <= steps; ++j) {
                    glm::vec3 p(0.0f);
                    p[axis] = sign * half[axis];
                    p[ua] = (float(i) / float(steps) * 2 - 1) * half[ua];
                    p[va] = (float(j) / float(steps) * 2 - 1) * half[va];
                    // For size (0.3, 1.9, 0.3) and radius 0.06, the corner (0.15, 0.95, 0.15) has
                    // its core at (0.09, 0.89, 0.09) and ends near (0.125, 0.925, 0.125). Faces
                    // that meet compute the same point and normal along their common edge, so the
                    // shading runs on without a crease.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    glm::vec3 out = p - core;
                    glm::vec3 n(0.0f);
                    n[axis] = sign;
                    // With radius 0 the core is the point itself and there is no direction to
                    // normalise; the face normal set above then stays, which gives a plain box.
                    if (glm::length(out) > 1e-6f) n = glm::normalize(out);
                    m.vertices.push_back({core + n * radius, n});
                }
            const int row = steps + 1;
            for (int i = 0; i < steps; ++i)
                for (int j = 0; j < steps; ++j) {
                    const auto a = base + uint32_t(i * row + j), b = a + 1, c = a + uint32_t(row), d = c + 1;
                    for (uint32_t k : {a, c, b, b, c, d})
                        m.indices.push_back(k);
                }
        }
    return m;
}

void AppendTube(Mesh& m, glm::vec3 a, glm::vec3 b, float radius, int sides) {
    const glm::vec3 along = b - a;
    if (glm::length(along) < 1e-6f) return;
    const glm::vec3 axis = glm::normalize(along);
    // Any direction not parallel to the axis will do as a helper. A nearly vertical cord uses x,
    // since its cross product with y would shrink towards zero.
    const glm::vec3 side =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 up = glm::cross(axis, side);
    // The mesh may already hold other cords, so the indices start after their vertices.
    const auto base = uint32_t(m.vertices.size());
    for (int s = 0; s <= sides; ++s) {
        const float angle = float(s) / float(sides) * TAU;
        const glm::vec3 n = side * std::cos(angle) + up * std::sin(angle);
        m.vertices.push_back({a + n * radius, n});
        m.vertices.push_back({b + n * radius, n});
    }
    for (int s = 0; s < sides; ++s) {
        // Vertices come in pairs, the even one at a and the odd one at b, so each side joins pair
        // s to pair s + 1. The ends stay open.
        const auto i = base + uint32_t(s * 2);
        for (uint32_t k : {i, i + 2, i + 1, i + 1, i + 2, i + 3})
            m.indices.push_back(k);
    }
}

Mesh MakeQuad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

} // namespace dribbix::play
