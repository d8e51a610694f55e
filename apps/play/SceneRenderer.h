#pragma once
// Draws the 3D picture with OpenGL 3.3: the room's textured surfaces, the game's ShapeRenderers with
// their finishes (ball skins, metal, glass, lit screens), cloths (a net as a mesh of round cords, a
// flag as a sheet), detected planes as fading dots, feature points and particles as soft round sprites.
// One warm key light casts a shadow map over the room and the game's objects alike (quality high).
#include "apps/play/GlProgram.h"
#include "apps/play/Mesh.h"
#include "apps/play/ObjectLooks.h"
#include "apps/play/ParticleField.h"
#include "apps/play/SurfaceTextures.h"
#include "engine/render/Visuals.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
class Cloth;
class Engine;
} // namespace engine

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
    RoomSurface surface = RoomSurface::Paint;
    bool castsShadow = false;
    bool catchesShadows = false; ///< the game's objects' shadows fall on it (the floor, the table top)
};

/// Where the room's surfaces meet, for the soft dark in its corners and under its table.
struct RoomBounds {
    glm::vec3 half{3, 2.6f, 3}; ///< half width in x, wall height, half width in z
    glm::vec4 table{0};         ///< half size in x and z, top height, top thickness
};

/// A detected plane: its outline (convex, in order) and its normal, in the view's world space.
struct PlaneDrawing {
    std::vector<glm::vec3> outline;
    glm::vec3 normal{0, 1, 0};
};

enum class SceneQuality { Low, High };

class SceneRenderer {
public:
    static constexpr int SHADOW_MAP_SIZE = 512;
    /// Pixels along a cube face of a ball's skin, and of a decoration's (seen smaller).
    static constexpr int SKIN_SIDE = 128, DECORATION_SKIN_SIDE = 64;
    /// Pixels across each room surface's picture, by RoomSurface: the floor is seen nearest.
    static constexpr std::array<int, size_t(RoomSurface::Count)> SURFACE_SIZES{512, 256, 256};

    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    /// Compiles the shaders the quality draws with, paints and uploads the surfaces and uploads the
    /// shapes; false with a message in error.
    bool Init(SceneQuality quality, std::string& error);
    /// High draws the key light's shadows and the room's corners darker; low does neither.
    bool SetQuality(SceneQuality quality, std::string& error);
    SceneQuality quality() const { return quality_; }
    /// Milliseconds Init spent painting the surfaces and skins.
    double surfacePaintMs() const { return surfacePaintMs_; }

    void Clear(const engine::Color& background);
    /// Later drawing lies over everything drawn so far.
    void ClearDepth();

    /// Gathers what DrawObjects will draw this frame: every visible ShapeRenderer and Cloth of the
    /// engine on a layer the view draws, their modelled parts and the given solids (world space).
    void CollectObjects(const engine::Engine& engine, const RenderView& view, std::vector<ExtraSolid> more);
    /// Renders the key light's shadow map from the room's solids that cast shadows and the collected
    /// objects; gameToRoom carries the game's world into the room's. Without it (no room) nothing
    /// is shadowed this frame.
    void CastShadows(const std::vector<RoomSolid>* room, const glm::mat4& gameToRoom);

    void DrawRoom(const std::vector<RoomSolid>& solids, const RoomBounds& bounds, const RenderView& view);
    void DrawObjects(const RenderView& view);
    void DrawPlanes(const std::vector<PlaneDrawing>& planes, const RenderView& view);
    void DrawPoints(const std::vector<glm::vec3>& points, const RenderView& view, const engine::Color& color,
                    float pixelSize);
    void DrawParticles(const std::vector<Particle>& particles, const RenderView& view);
    /// Line segments, two points each, in the view's world space.
    void DrawLines(const std::vector<glm::vec3>& lineVertices, const RenderView& view,
                   const engine::Color& color);

    /// Objects collected for the last DrawObjects (the frame overlay shows it).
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
        bool castsShadow = true;
    };
    struct Programs {
        GlProgram plain, finished, room;
    };
    GpuMesh Upload(const Mesh& mesh);
    void Reupload(GpuMesh& gpu, const Mesh& mesh);
    const GpuMesh& TorusMesh(float tubeRatio);
    const GpuMesh& RoundedMesh(glm::vec3 size, float radius);
    void AppendShape(const engine::ShapeRenderer& shape, const ShapeDress& dress, std::vector<Solid>& out);
    const GpuMesh& MeshOf(engine::ShapeKind kind);
    void AppendCloth(const engine::Cloth& cloth, const engine::Color& color, const RenderView& view,
                     size_t slot);
    struct ShadowMap;
    void UseLight(const GlProgram& program, const RenderView& view, const glm::mat4& spaceToRoom,
                  const ShadowMap& shadow) const;
    void DrawSolids(std::vector<Solid>& solids, const RenderView& view, const glm::mat4& spaceToRoom);
    bool BuildPrograms(SceneQuality quality, std::string& error);
    /// True when the room's last picture shows this view; else makes room for a new one.
    bool RoomPictureKept(const std::vector<RoomSolid>& room, const RenderView& view, glm::ivec2 size,
                         unsigned target);
    void PaintSurfaces();

    SceneQuality quality_ = SceneQuality::High;
    std::map<SceneQuality, std::unique_ptr<Programs>> programs_;
    GlProgram depth_, catcher_, flat_, sprite_, plane_;
    GpuMesh box_, sphere_, cylinder_, quad_;
    std::map<int, GpuMesh> tori_;                               // by tube ratio in hundredths
    std::map<std::tuple<int, int, int, int>, GpuMesh> rounded_; // by size and radius in tenths of mm
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0;
    std::vector<std::unique_ptr<GpuMesh>> cloths_; // cloth meshes, refilled every frame
    std::array<unsigned, size_t(RoomSurface::Count)> surfaces_{};
    std::map<const BallLook*, unsigned> skins_;
    struct ShadowMap {
        unsigned fbo = 0, texture = 0;
        glm::mat4 viewProj{1.0f};
        float bias = 0;
        bool valid = false;                 // drawn for this frame
        bool hasCloth = false;              // a caster moves inside its mesh
        std::vector<glm::mat4> lastCasters; // the map holds their shadows
        uint64_t version = 0;               // counts its renders
    };
    struct Caster {
        const GpuMesh* mesh;
        glm::mat4 model; // room space
    };
    bool MakeShadowMap(ShadowMap& map);
    void RenderShadowMap(ShadowMap& map, const std::vector<Caster>& casters);
    /// The game's shadows darken the room's floor and table top, over the room's kept picture.
    void CatchShadows(const std::vector<RoomSolid>& room, const RenderView& view);
    ShadowMap roomShadow_, gameShadow_;
    glm::mat4 gameToRoom_{1.0f}; // this frame's
    double surfacePaintMs_ = 0;
    struct RoomPictureKey {
        const void* room = nullptr;
        glm::mat4 view{0.0f}, projection{0.0f};
        glm::ivec2 size{0};
        SceneQuality quality = SceneQuality::High;
        bool shadowed = false;
        uint64_t shadowVersion = 0;
        bool operator==(const RoomPictureKey&) const = default;
    };
    RoomPictureKey roomKey_;
    unsigned roomFbo_ = 0, roomPicture_ = 0;
    glm::ivec2 roomPictureSize_{0};

    std::vector<Solid> objects_; // collected for this frame, world space of the game
    size_t clothsDrawn_ = 0;
    int lastObjectCount_ = 0;
};

} // namespace dribbix::play
