#pragma once
// Draws the 3D picture with OpenGL 3.3: lit shapes (the room, the game's ShapeRenderers), cloths
// (a net as a mesh of strings, a flag as a sheet), detected planes as translucent grids, feature points
// as dots and particles as soft round sprites.
#include "apps/play/GlProgram.h"
#include "apps/play/Mesh.h"
#include "apps/play/ObjectLooks.h"
#include "apps/play/ParticleField.h"
#include "engine/render/Visuals.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace dribbix::play {

/// Where the picture is seen from: matrices as engine::Camera makes them (left-handed, GL depth).
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float viewportHeight = 1; ///< pixels
    float fieldOfView = 60;   ///< vertical, degrees
};

/// A solid of the room (floor, table, walls), room space.
struct RoomSolid {
    glm::mat4 model{1.0f}; ///< scales a unit shape to the solid
    engine::ShapeKind kind = engine::ShapeKind::Box;
    engine::Color color;
};

/// A detected plane: its outline (convex, in order) and its normal, in the view's world space.
struct PlaneDrawing {
    std::vector<glm::vec3> outline;
    glm::vec3 normal{0, 1, 0};
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    /// Compiles the shaders and uploads the shapes; false with a message in error.
    bool Init(std::string& error);
    void Clear(const engine::Color& background);
    /// Later drawing lies over everything drawn so far.
    void ClearDepth();

    void DrawRoom(const std::vector<RoomSolid>& solids, const RenderView& view);
    /// Every visible ShapeRenderer and Cloth of the engine on a layer the view draws.
    void DrawObjects(const engine::Engine& engine, const RenderView& view);
    void DrawPlanes(const std::vector<PlaneDrawing>& planes, const RenderView& view);
    void DrawPoints(const std::vector<glm::vec3>& points, const RenderView& view, const engine::Color& color,
                    float pixelSize);
    void DrawParticles(const std::vector<Particle>& particles, const RenderView& view);
    /// Line segments, two points each, in the view's world space.
    void DrawLines(const std::vector<glm::vec3>& lineVertices, const RenderView& view,
                   const engine::Color& color);

    /// Objects drawn by the last DrawObjects (the frame overlay shows it).
    int lastObjectCount() const { return lastObjectCount_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct Solid {
        const GpuMesh* mesh;
        glm::mat4 model;
        engine::Color color;
        SurfaceFinish finish;
    };
    GpuMesh Upload(const Mesh& mesh);
    const GpuMesh& TorusMesh(float tubeRatio);
    void AppendShape(const engine::ShapeRenderer& shape, const ShapeDress& dress, std::vector<Solid>& out);
    const GpuMesh& MeshOf(engine::ShapeKind kind);
    void DrawSolids(std::vector<Solid>& solids, const RenderView& view);
    void DrawTriangles(const std::vector<MeshVertex>& vertices, const RenderView& view,
                       const engine::Color& color);

    GlProgram lit_, finished_, flat_, sprite_;
    GpuMesh box_, sphere_, cylinder_, quad_;
    std::map<int, GpuMesh> tori_; // by tube ratio in hundredths
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0;
    int lastObjectCount_ = 0;
};

} // namespace dribbix::play
