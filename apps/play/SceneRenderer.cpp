/*
 * Draws the room, the game's objects, detected planes, lines, points and particles with OpenGL. A
 * frame runs CollectObjects, which fills objects_ from the engine, then CastShadows, which renders
 * that list and the room's casters into two shadow maps, and then DrawRoom and DrawObjects, which
 * light their solids through UseLight and look the shadows up. The room's picture is kept between
 * frames and reused while nothing it depends on changes. Lines, points, planes and particles share
 * one vertex array and buffer that are filled anew for each draw. Init must have succeeded before
 * anything is drawn.
 */
#include "apps/play/SceneRenderer.h"

#include "apps/play/BallLooks.h"
#include "apps/play/Gl.h"
#include "apps/play/SceneShaders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>

namespace dribbix::play {
namespace {

// The key light, room space: high, from one side and a little behind the usual place to play from.
const glm::vec3 TO_LIGHT = glm::normalize(glm::vec3(0.45f, 1.0f, -0.35f));
constexpr float EXPOSURE = 1.0f;
// A net's cords at the hoop's scale 1, metres; never thinner on the screen than this many pixels.
constexpr float CORD_RADIUS = 0.0035f;
constexpr float CORD_MIN_PIXELS = 0.7f;
constexpr int CORD_SIDES = 6;
// The dots of a detected surface.
constexpr float PLANE_DOT_SPACING = 0.06f;

glm::vec4 ToVec(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Assembles both shader texts with the defines of the named entry, so "plain" and "plain+shadows"
// can differ by their defines. The name must be one that SceneProgram knows. On failure the name
// is put before the message, to tell which program did not build.
bool Build(GlProgram& program, std::string_view name, std::string& error) {
    const SceneProgramSource* source = SceneProgram(name);
    const std::string vs = ShaderText(GlslDialect::Core330, source->defines, source->vertex);
    const std::string fs = ShaderText(GlslDialect::Core330, source->defines, source->fragment);
    if (program.Build(vs.c_str(), fs.c_str(), error)) return true;
    error = std::string(name) + " " + error;
    return false;
}

// Light-space bounds of the shadow casters: the centre and the radius of each one's unit shape.
void Extend(glm::vec3& lo, glm::vec3& hi, const glm::mat4& lightView, const glm::mat4& model) {
    // The fourth column of a model matrix is its translation, so this is the shape's origin as
    // seen from the light.
    const glm::vec3 centre = glm::vec3(lightView * model[3]);
    // Half the diagonal of a unit cube is about 0.866, so a sphere of 0.87 times the longest axis
    // holds the whole box however it is turned. A box of 2 by 1 by 1 gets a radius of 1.74.
    const float radius = 0.87f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                           glm::length(glm::vec3(model[2]))});
    lo = glm::min(lo, centre - glm::vec3(radius));
    hi = glm::max(hi, centre + glm::vec3(radius));
}

} // namespace

// Needs the OpenGL context to be current still, so the renderer has to go before the window that
// owns the context. The zero checks cover a renderer whose Init stopped early or that never made
// shadow maps.
SceneRenderer::~SceneRenderer() {
    auto release = [](GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    };
    for (GpuMesh* m : {&box_, &sphere_, &cylinder_, &quad_})
        release(*m);
    for (auto& [ratio, m] : tori_)
        release(m);
    for (auto& [key, m] : rounded_)
        release(m);
    for (auto& m : cloths_)
        release(*m);
    if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
    if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
    for (unsigned t : surfaces_)
        if (t) glDeleteTextures(1, &t);
    for (auto& [look, t] : skins_)
        glDeleteTextures(1, &t);
    for (ShadowMap* map : {&roomShadow_, &gameShadow_}) {
        if (map->texture) glDeleteTextures(1, &map->texture);
        if (map->fbo) glDeleteFramebuffers(1, &map->fbo);
    }
    if (roomPicture_) glDeleteRenderbuffers(1, &roomPicture_);
    if (roomFbo_) glDeleteFramebuffers(1, &roomFbo_);
}

bool SceneRenderer::BuildPrograms(SceneQuality quality, std::string& error) {
    // A quality's programs are built once and then kept, so switching back to it costs nothing.
    if (programs_.count(quality)) return true;
    auto programs = std::make_unique<Programs>();
    const bool high = quality == SceneQuality::High;
    if (!Build(programs->plain, high ? "plain+shadows" : "plain", error) ||
        !Build(programs->finished, high ? "finished+shadows" : "finished", error) ||
        !Build(programs->room, high ? "room+shadows" : "room", error))
        return false;
    // Stored only after all three have built: a failure leaves no half-filled entry that the check
    // at the top would take for finished.
    programs_[quality] = std::move(programs);
    return true;
}

bool SceneRenderer::MakeShadowMap(ShadowMap& map) {
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With this mode a shader's read returns the outcome of a depth comparison instead of the
    // depth itself, and linear filtering can blend neighbouring outcomes into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint target = 0;
    // The quality can change while another framebuffer is bound for drawing, so that binding is
    // remembered and restored below.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    const GLenum noColour = GL_NONE; // glDrawBuffers: the one form OpenGL ES has too
    // The framebuffer has a depth texture and no colour, so drawing and reading of colour are both
    // switched off.
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

bool SceneRenderer::SetQuality(SceneQuality quality, std::string& error) {
    if (!BuildPrograms(quality, error)) return false;
    // The maps are made the first time High is asked for and are kept when the quality drops
    // again.
    if (quality == SceneQuality::High && !roomShadow_.fbo)
        for (ShadowMap* map : {&roomShadow_, &gameShadow_})
            if (!MakeShadowMap(*map)) {
                error = "the shadow map's frame buffer is not complete";
                return false;
            }
    // Set last, so that after a failure the renderer goes on with the quality it had, whose
    // programs exist.
    quality_ = quality;
    return true;
}

bool SceneRenderer::Init(SceneQuality quality, std::string& error) {
    // The chain stops at the first program that fails, with its message in error and before any
    // mesh is uploaded.
    if (!Build(depth_, "depth", error) || !Build(catcher_, "catcher", error) ||
        !Build(flat_, "flat", error) || !Build(sprite_, "sprite", error) || !Build(plane_, "plane", error) ||
        !SetQuality(quality, error))
        return false;
    box_ = Upload(MakeBox());
    sphere_ = Upload(MakeSphere(24, 36));
    cylinder_ = Upload(MakeCylinder(32));
    quad_ = Upload(MakeQuad());
    // One vertex array and buffer serve lines, points, planes and particles. Each of those draws
    // sets its own vertex layout first, as the last one may have left another.
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    // OpenGL ES takes the points' size from the shader and filters cube maps across faces always.
    if (!GL_ES_CONTEXT) {
        glEnable(GL_PROGRAM_POINT_SIZE);
        glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    }
    PaintSurfaces();
    return true;
}

void SceneRenderer::PaintSurfaces() {
    const auto start = std::chrono::steady_clock::now();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The index is the RoomSurface value itself; DrawRoom picks the texture with the same number,
    // so the array must follow the order of the enum.
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        const SurfacePicture picture = MakeRoomSurface(RoomSurface(i), SURFACE_SIZES[i]);
        glGenTextures(1, &surfaces_[i]);
        glBindTexture(GL_TEXTURE_2D, surfaces_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // The nearest picture size only: blending two of them doubles software GL's work per pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    surfacePaintMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::Log::Info("Scene surfaces painted in " + std::to_string(int(std::lround(surfacePaintMs_))) +
                      " ms");
}

// Skins are kept by the address of the look, not by its content, so a look must stay where it is
// in memory while the renderer lives. A skin that was painted earlier is returned without being
// bound; binding is up to the caller.
unsigned SceneRenderer::SkinOf(const BallLook& look) {
    // Painted when a kind is first drawn, once: the menu draws none, and a start waits for none.
    if (auto it = skins_.find(&look); it != skins_.end()) return it->second;
    const auto start = std::chrono::steady_clock::now();
    // Looks with seams are painted at SKIN_SIDE, the others at DECORATION_SKIN_SIDE.
    const SkinPicture skin = MakeSkin(look, look.seams ? SKIN_SIDE : DECORATION_SKIN_SIDE);
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The six face targets have consecutive values starting at the positive x face, so the face
    // number can simply be added.
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, skin.side, skin.side, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, skin.faces[size_t(face)].data());
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    skins_[&look] = name;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine::Log::Info("Skin painted in " + std::to_string(int(std::lround(ms))) + " ms");
    return name;
}

// The vertex array remembers the index buffer and, for each attribute, the vertex buffer and
// layout. That is why the draws bind the vertex array alone.
SceneRenderer::GpuMesh SceneRenderer::Upload(const Mesh& mesh) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    Reupload(g, mesh);
    return g;
}

// Replaces a mesh's content but keeps its buffer names, so the layout recorded in Upload stays
// valid. The vertex array has to be bound first: the index buffer binding is part of it, and
// without it the indices would not go to this mesh's buffer.
void SceneRenderer::Reupload(GpuMesh& g, const Mesh& mesh) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
    // The draws take their count from here, so it has to follow each new set of indices.
    g.indexCount = int(mesh.indices.size());
}

// Meshes are shared by the tube's ratio in whole hundredths, from 0.01 to 0.95: ratios of 0.08 and
// 0.083 both get key 8 and the same mesh. Solids hold pointers to the result, so an entry must
// keep its address when others are added.
const SceneRenderer::GpuMesh& SceneRenderer::TorusMesh(float tubeRatio) {
    const int key = std::clamp(int(std::lround(tubeRatio * 100)), 1, 95);
    auto it = tori_.find(key);
    if (it == tori_.end()) it = tori_.emplace(key, Upload(MakeTorus(float(key) / 100, 48, 14))).first;
    return it->second;
}

// The size goes into the mesh instead of the model matrix, because uneven scaling would also
// distort the round corners. Keys count tenths of a millimetre, so 0.0512 m becomes 512, and sizes
// that round to the same key share a mesh.
const SceneRenderer::GpuMesh& SceneRenderer::RoundedMesh(glm::vec3 size, float radius) {
    auto tenths = [](float metres) { return int(std::lround(metres * 10000)); };
    const auto key = std::make_tuple(tenths(size.x), tenths(size.y), tenths(size.z), tenths(radius));
    auto it = rounded_.find(key);
    if (it == rounded_.end()) it = rounded_.emplace(key, Upload(MakeRoundedBox(size, radius))).first;
    return it->second;
}

void SceneRenderer::Clear(const engine::Color& c) {
    // glClear obeys the depth mask. The passes that turn depth writes off therefore turn them on
    // again at their end; otherwise the next clear would leave the old depth in place.
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::ClearDepth() {
    glClear(GL_DEPTH_BUFFER_BIT);
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshOf(engine::ShapeKind kind) {
    switch (kind) {
    case engine::ShapeKind::Sphere:
        return sphere_;
    case engine::ShapeKind::Cylinder:
        return cylinder_;
    case engine::ShapeKind::Quad:
        return quad_;
    case engine::ShapeKind::Torus:
        // The kind alone says nothing about the tube, so a fixed ratio is used here; AppendShape
        // takes the ratio from the shape's size instead.
        return TorusMesh(0.08f);
    // A capsule ends here too and shows as a box, as it has no single mesh of its own.
    default:
        return box_;
    }
}

void SceneRenderer::AppendShape(const engine::ShapeRenderer& shape, const ShapeDress& dress,
                                std::vector<Solid>& out) {
    // Read from the right: the stretch works along the shape's own axes, then comes its place in
    // the world, and the dress's turn is applied last, in world space.
    const glm::mat4 world = glm::scale(dress.turn * shape.transform().LocalToWorld(), dress.stretch);
    const glm::vec3 s = shape.size;
    engine::Color color = shape.color;
    // The dress fades the shape's own transparency: 0.5 on a colour with alpha 0.8 gives 0.4,
    // which DrawSolids then treats as translucent.
    color.a *= dress.alpha;
    const SurfaceFinish& f = dress.finish;
    const bool casts = dress.castsShadow;
    switch (shape.kind) {
    case engine::ShapeKind::Box:
        out.push_back({&box_, glm::scale(world, s), color, f, casts});
        break;
    case engine::ShapeKind::Sphere:
        out.push_back({&sphere_, glm::scale(world, glm::vec3(s.x)), color, f, casts});
        break;
    case engine::ShapeKind::Cylinder:
        out.push_back({&cylinder_, glm::scale(world, s), color, f, casts});
        break;
    case engine::ShapeKind::Capsule: {
        // A cylinder between two half-buried spheres; height is end to end.
        const float middle = std::max(s.y - s.x, 0.0f);
        // A capsule 0.2 wide and 1 high gets a cylinder 0.8 high with sphere centres at -0.4 and
        // 0.4; their radius of 0.1 brings the ends to half a metre each way. When the height does
        // not exceed the width, the middle is 0 and both spheres coincide.
        out.push_back({&cylinder_, glm::scale(world, glm::vec3(s.x, middle, s.z)), color, f, casts});
        for (float end : {-0.5f, 0.5f})
            out.push_back({&sphere_,
                           glm::scale(glm::translate(world, glm::vec3(0, end * middle, 0)), glm::vec3(s.x)),
                           color, f, casts});
        break;
    }
    // Even scaling keeps the tube round, so its thickness has to come from the mesh. A size of
    // 0.45 by 0.02 gives a ratio of 0.044 and thus the mesh with key 4. Without a width the ratio
    // falls back to 0.1.
    case engine::ShapeKind::Torus:
        out.push_back(
            {&TorusMesh(s.x > 0 ? s.y / s.x : 0.1f), glm::scale(world, glm::vec3(s.x)), color, f, casts});
        break;
    // Depth is scaled by 1, not by the shape's z size: a zero there would make the matrix
    // impossible to invert for the normals.
    case engine::ShapeKind::Quad:
        out.push_back({&quad_, glm::scale(world, glm::vec3(s.x, s.y, 1)), color, f, casts});
        break;
    }
}

// Builds the cloth's mesh anew from its current particles and adds it to objects_. The particles
// are used as world positions, hence the identity matrix at the end. Cords are drawn if either
// tube radius is above zero, a flat sheet otherwise.
void SceneRenderer::AppendCloth(const engine::Cloth& cloth, const engine::Color& color,
                                const RenderView& view, size_t slot) {
    const auto& v = cloth.vertices();
    const int rows = cloth.rows, cols = cloth.columns;
    auto at = [&](int r, int c) { return v[size_t(r) * size_t(cols) + size_t(c)]; };
    Mesh mesh;
    if (cloth.tubeRadiusTop > 0 || cloth.tubeRadiusBottom > 0) {
        // A net: round cords from the cloth's own particles, down and diagonally both ways, closing
        // round the tube. Far away a cord keeps a visible width instead of breaking into dots.
        const float scale = std::abs(cloth.transform().lossyScale().x);
        // The width of one pixel at distance 1. With a field of view of 60 degrees and 1000 pixels
        // of height it is about 0.00115.
        const float pixelAngle =
            2.0f * std::tan(glm::radians(view.fieldOfView) * 0.5f) / std::max(view.viewportHeight, 1.0f);
        const float distance = glm::distance(cloth.transform().position(), view.eye);
        // In that view the least radius is 0.35 pixels: about 0.002 at 5 m, where the true 0.0035
        // wins, and 0.004 at 10 m, where the cord is drawn thicker than it is.
        const float radius = std::max(CORD_RADIUS * scale, CORD_MIN_PIXELS * 0.5f * pixelAngle * distance);
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // The column after the last is the first again; without the wrap the net would
                // have an open seam.
                const int next = (c + 1) % cols;
                AppendTube(mesh, at(r, c), at(r + 1, next), radius, CORD_SIDES);
                AppendTube(mesh, at(r, next), at(r + 1, c), radius, CORD_SIDES);
            }
        // The bottom ring that holds the cords together.
        for (int c = 0; c < cols; ++c)
            AppendTube(mesh, at(rows - 1, c), at(rows - 1, (c + 1) % cols), radius, CORD_SIDES);
    } else {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c) {
                const glm::vec3 a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
                glm::vec3 n = glm::cross(b - a, d - a);
                // A cell whose sides lie in one line or have no length gives a zero cross product,
                // and normalizing that would produce invalid numbers.
                n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 0, 1);
                const auto base = uint32_t(mesh.vertices.size());
                // Each cell has four vertices of its own with one shared normal, so it is shaded
                // flat. The order runs round the cell, and the two triangles meet along the
                // diagonal from a to e.
                for (glm::vec3 p : {a, b, e, d})
                    mesh.vertices.push_back({p, n});
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                    mesh.indices.push_back(base + i);
            }
    }
    // Slots are handed out from 0 upward within a frame, so a new one is at most one past the end.
    // Meshes are reused from frame to frame, and because they are held by pointer, those already
    // noted in objects_ stay valid when the vector grows.
    if (slot >= cloths_.size())
        cloths_.push_back(std::make_unique<GpuMesh>(Upload(mesh)));
    else
        Reupload(*cloths_[slot], mesh);
    objects_.push_back({cloths_[slot].get(), glm::mat4(1.0f), color, {}, true});
}

// Rebuilds objects_ from nothing: first the visible shapes, then the cloths, then the extra
// solids, both the room's own and those passed in. CastShadows and DrawObjects read the list
// afterwards, so this comes first in a frame.
void SceneRenderer::CollectObjects(const engine::Engine& engine, const RenderView& view,
                                   std::vector<ExtraSolid> more) {
    objects_.clear();
    const DressContext dressing = DressContextOf(engine, quality_ == SceneQuality::High);
    auto drawn = [&](const engine::GameObject& o) {
        // The mask has one bit for each layer: layer 5 is drawn if bit 5 is set. The "& 31" keeps
        // the shift defined for a layer out of range, which the comparisons after it then refuse.
        return o.activeInHierarchy() && ((view.cullingMask >> uint32_t(o.layer & 31)) & 1u) && o.layer >= 0 &&
               o.layer <= 31;
    };
    for (engine::ShapeRenderer* shape : engine.FindObjectsOfType<engine::ShapeRenderer>()) {
        if (!shape->enabled() || !shape->visible || !drawn(shape->gameObject())) continue;
        if (shape->GetComponent<engine::Cloth>()) continue; // the cloth's own particles show it
        const ShapeDress dress = DressOf(*shape, dressing);
        if (!dress.hidden) AppendShape(*shape, dress, objects_);
    }
    size_t slot = 0;
    for (engine::Cloth* cloth : engine.FindObjectsOfType<engine::Cloth>()) {
        if (!cloth->enabled() || !drawn(cloth->gameObject())) continue;
        const int rows = cloth->rows, cols = cloth->columns;
        // AppendCloth indexes the particles as a grid without checking, so the count must match
        // exactly. With fewer than two rows or columns there is no cell to draw.
        if (rows < 2 || cols < 2 || cloth->vertices().size() != size_t(rows) * size_t(cols)) continue;
        const auto* shape = cloth->GetComponent<engine::ShapeRenderer>();
        if (shape && !shape->visible) continue;
        AppendCloth(*cloth, shape ? shape->color : engine::Color::White(), view, slot++);
    }
    // Counts this frame's cloths. cloths_ may hold more meshes, left from frames that had more of
    // them.
    clothsDrawn_ = slot;
    std::vector<ExtraSolid> extras = RoomExtras(engine, dressing, drawn);
    extras.insert(extras.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    // Taken before the extras are added, so they are not counted. It counts solids, not game
    // objects: a capsule adds three.
    lastObjectCount_ = int(objects_.size());
    for (const ExtraSolid& extra : extras) {
        const GpuMesh* mesh =
            extra.roundRadius > 0 ? &RoundedMesh(extra.rounded, extra.roundRadius) : &MeshOf(extra.kind);
        objects_.push_back({mesh, extra.model, extra.color, extra.finish, extra.castsShadow});
    }
}

// Fits a box-shaped light view tightly round the casters and draws their depth into the map. The
// matrix and bias are worked out on each call, but the drawing is skipped when the stored depth
// still holds.
void SceneRenderer::RenderShadowMap(ShadowMap& map, const std::vector<Caster>& casters) {
    map.valid = false;
    const glm::vec3 centre(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(centre + TO_LIGHT * 10.0f, centre, glm::vec3(0, 1, 0));
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Caster& c : casters)
        Extend(lo, hi, lightView, c.model);
    // Without casters the bounds stay inverted, and the map stays invalid: UseLight then lights
    // everything.
    if (lo.x > hi.x) return;
    // Receivers lie beyond the casters (the floor below them): the depth range reaches far behind.
    const glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 1.0f, -lo.z + 20.0f);
    map.viewProj = projection * lightView;
    const float texelWorld = std::max(hi.x - lo.x, hi.y - lo.y) / float(SHADOW_MAP_SIZE);
    // One texel's width turned into map depth. The depth range is 21 longer than the casters' own,
    // so for casters 2 m deep it is 23 m, and a texel of 0.01 m gives a bias of about 0.00043.
    map.bias = texelWorld / (hi.z - lo.z + 21.0f);
    map.valid = true;

    // Casters where they were last time (the room, a still hoop) leave the map as it is; a cloth moves
    // inside its mesh, which the models do not show.
    std::vector<glm::mat4> models;
    for (const Caster& c : casters)
        models.push_back(c.model);
    if (models == map.lastCasters && !map.hasCloth) return;
    map.lastCasters = std::move(models);
    // The version is part of the key of the room's kept picture, so a redrawn room map makes
    // DrawRoom paint the room again.
    ++map.version;

    // The window draws into a frame buffer of its own: that one is bound again afterwards.
    GLint viewport[4], target = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on steep surfaces; otherwise rounding
    // would let lit surfaces shade themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.Set("uViewProj", map.viewProj);
    for (const Caster& c : casters) {
        depth_.Set("uModel", c.model);
        glBindVertexArray(c.mesh->vao);
        glDrawElements(GL_TRIANGLES, c.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Target and viewport go back together. With the map's viewport left in place, DrawRoom, which
    // takes its picture size from the viewport, would use the wrong size.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Runs after CollectObjects, whose objects_ and cloth count it reads, and before the draws that
// use the maps. The transform is stored even when no shadows are drawn, as DrawObjects needs it to
// turn the light.
void SceneRenderer::CastShadows(const std::vector<RoomSolid>* room, const glm::mat4& gameToRoom) {
    gameToRoom_ = gameToRoom;
    // Both maps are marked invalid first, so a return on the next line leaves no shadows from an
    // earlier frame.
    roomShadow_.valid = gameShadow_.valid = false;
    if (quality_ != SceneQuality::High || !room || !roomShadow_.fbo) return;
    // Two maps: the room's own casters (the table, still) and the game's (moving every frame), so that
    // the room's picture can be kept while a ball's shadow moves over it.
    std::vector<Caster> casters;
    for (const RoomSolid& r : *room)
        if (r.castsShadow) casters.push_back({&MeshOf(r.kind), r.model});
    // Set before RenderShadowMap, which reads it. The room has no cloth, so its map is drawn again
    // only when a caster's matrix changes.
    roomShadow_.hasCloth = false;
    RenderShadowMap(roomShadow_, casters);
    casters.clear();
    // Solids with an alpha of 0.3 or less cast nothing, so one that fades out loses its shadow
    // before it is gone. The casters are moved into room space, where the light direction is
    // defined.
    for (const Solid& s : objects_)
        if (s.castsShadow && s.color.a > 0.3f) casters.push_back({s.mesh, gameToRoom * s.model});
    gameShadow_.hasCloth = clothsDrawn_ > 0;
    RenderShadowMap(gameShadow_, casters);
}

// Sets what the lit programs have in common and leaves the program in use. spaceToRoom leads from
// the space the solids are given in to the room's: the identity for the room itself, gameToRoom_
// for the game's objects.
void SceneRenderer::UseLight(const GlProgram& program, const RenderView& view, const glm::mat4& spaceToRoom,
                             const ShadowMap& shadow) const {
    program.Use();
    program.Set("uViewProj", view.projection * view.view);
    program.Set("uEye", view.eye);
    // The pass's world turns against the room's (a rigid move): the light turns back with it.
    program.Set("uToLight", glm::normalize(glm::transpose(glm::mat3(spaceToRoom)) * TO_LIGHT));
    program.Set("uExposure", EXPOSURE);
    // The programs of the other quality are built without shadows and need nothing further.
    if (quality_ != SceneQuality::High) return;
    // The maps are made in room space, so a position goes through the room before it reaches the
    // light's view.
    glm::mat4 light = shadow.viewProj * spaceToRoom;
    if (!shadow.valid) {
        // Beyond the map's far side: nothing is in shadow.
        light = glm::mat4(0.0f);
        // With the other columns zero, each position lands on (0, 0, 3), outside the depth range
        // of -1 to 1.
        light[3] = {0, 0, 3, 1};
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.texture);
    // Unit 0 is made active again because the draws bind their surface and skin textures without
    // choosing a unit. Otherwise those would land on the shadow map's unit.
    glActiveTexture(GL_TEXTURE0);
    program.Set("uLightViewProj", light);
    program.Set("uShadowMap", 1);
    program.Set("uShadowBias", shadow.bias);
}

void SceneRenderer::DrawSolids(std::vector<Solid>& solids, const RenderView& view,
                               const glm::mat4& spaceToRoom) {
    // Opaque first; then the translucent ones far to near without depth writes.
    auto clear = [](const Solid& s) { return s.color.a < 0.999f; };
    // The stable form keeps opaque solids in the order they were collected; only the translucent
    // part is sorted, by the distance of each model's origin from the eye.
    const auto firstClear =
        std::stable_partition(solids.begin(), solids.end(), [&](const Solid& s) { return !clear(s); });
    std::sort(firstClear, solids.end(), [&](const Solid& a, const Solid& b) {
        return glm::distance(glm::vec3(a.model[3]), view.eye) >
               glm::distance(glm::vec3(b.model[3]), view.eye);
    });
    const Programs& programs = *programs_.at(quality_);
    glEnable(GL_DEPTH_TEST);
    // Both sides are drawn, as quads and cloth sheets are open and can be seen from behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The light is the same for the whole pass, so both programs get it once, before the loop. The
    // plain one comes last and stays in use, which is what the starting value of current relies
    // on.
    for (const GlProgram* program : {&programs.finished, &programs.plain})
        UseLight(*program, view, spaceToRoom, gameShadow_);
    programs.finished.Set("uSkin", 0);
    const GlProgram* current = &programs.plain;
    for (auto it = solids.begin(); it != solids.end(); ++it) {
        const GlProgram* wanted =
            it->finish.kind == SurfaceFinish::Plain ? &programs.plain : &programs.finished;
        // The program is changed only when the finish calls for it; neighbours with the same kind
        // of finish share one switch.
        if (wanted != current) {
            wanted->Use();
            current = wanted;
        }
        // Translucent solids are still hidden by opaque ones in front, but do not hide each other.
        glDepthMask(it < firstClear ? GL_TRUE : GL_FALSE);
        current->Set("uModel", it->model);
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling,
        // such as a box flattened to a tenth of its height; the model matrix itself would tilt
        // them.
        current->Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(it->model))));
        current->Set("uColor", ToVec(it->color));
        if (current == &programs.finished) {
            const SurfaceFinish& f = it->finish;
            current->Set("uFinish", int(f.kind));
            current->Set("uSheen", f.sheen);
            current->Set("uGlow", f.glow);
            // The first ball of a kind has its skin painted right here, in the middle of the pass;
            // later ones only bind it.
            if (f.kind == SurfaceFinish::Ball && f.skin) glBindTexture(GL_TEXTURE_CUBE_MAP, SkinOf(*f.skin));
        }
        glBindVertexArray(it->mesh->vao);
        glDrawElements(GL_TRIANGLES, it->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Says whether the last room picture can be copied. If not, it records the new key and prepares
// storage of the right size, and the caller must then draw the room and fill the picture, or the
// next call would accept a stale one.
bool SceneRenderer::RoomPictureKept(const std::vector<RoomSolid>& room, const RenderView& view,
                                    glm::ivec2 size, unsigned target) {
    // The room counts by its address, so changing solids inside the same vector goes unnoticed.
    // The game's shadows are left out on purpose: they are laid over the picture afterwards and
    // may move without spoiling it.
    const RoomPictureKey key{&room,    view.view,         view.projection,    size,
                             quality_, roomShadow_.valid, roomShadow_.version};
    if (roomFbo_ && key == roomKey_) return true;
    roomKey_ = key;
    if (size != roomPictureSize_) {
        if (!roomFbo_) glGenFramebuffers(1, &roomFbo_);
        if (!roomPicture_) glGenRenderbuffers(1, &roomPicture_);
        glBindRenderbuffer(GL_RENDERBUFFER, roomPicture_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, roomFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, roomPicture_);
        // Preparing the storage has bound the picture's own framebuffer, and the caller is about
        // to draw the room into the target.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        roomPictureSize_ = size;
    }
    return false;
}

void SceneRenderer::DrawRoom(const std::vector<RoomSolid>& room, const RoomBounds& bounds,
                             const RenderView& view) {
    // A room seen from the same place under the same shadows looks the same: its last picture is
    // copied instead (the menu, a phone held still), which software GL does many times faster.
    GLint viewport[4], target = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const glm::ivec2 size{viewport[2], viewport[3]};
    // Copies colour only, and leaves the target bound for both reading and drawing whichever way
    // the copy went.
    auto copy = [&](GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    };
    if (RoomPictureKept(room, view, size, GLuint(target))) {
        copy(roomFbo_, GLuint(target));
        // The copy brought no depth with it, so CatchShadows has to lay the room's depth down
        // itself.
        CatchShadows(room, view, true);
        return;
    }
    const GlProgram& program = programs_.at(quality_)->room;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The room's solids are already in room space, hence the identity. Only the room's own shadows
    // go in here, as this picture is going to be kept.
    UseLight(program, view, glm::mat4(1.0f), roomShadow_);
    program.Set("uSurface", 0);
    program.Set("uRoomHalf", bounds.half);
    program.Set("uTable", bounds.table);
    for (const RoomSolid& r : room) {
        glBindTexture(GL_TEXTURE_2D, surfaces_[size_t(r.surface)]);
        program.Set("uTile", TileMetres(r.surface));
        program.Set("uModel", r.model);
        program.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(r.model))));
        program.Set("uColor", ToVec(r.color));
        const GpuMesh& mesh = MeshOf(r.kind);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Saved before the game's shadows are added. The other way round, a ball's shadow would be
    // frozen into the kept picture.
    copy(GLuint(target), roomFbo_);
    CatchShadows(room, view, false);
}

// Lays the game's shadows over a finished picture of the room by drawing the catching solids once
// more with a blended program. The room's own shadows are already in that picture.
void SceneRenderer::CatchShadows(const std::vector<RoomSolid>& room, const RenderView& view,
                                 bool needsDepth) {
    if (quality_ != SceneQuality::High || !gameShadow_.valid) return;
    glEnable(GL_DEPTH_TEST);
    if (needsDepth) {
        // A kept picture comes without its depth: the room's depth alone first, so that a shadow on the
        // floor does not show through the table.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        depth_.Use();
        depth_.Set("uViewProj", view.projection * view.view);
        for (const RoomSolid& r : room) {
            depth_.Set("uModel", r.model);
            const GpuMesh& mesh = MeshOf(r.kind);
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    // The same surfaces are drawn a second time at the depth they already have, which the usual
    // "less" test would refuse.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UseLight(catcher_, view, glm::mat4(1.0f), gameShadow_);
    for (const RoomSolid& r : room) {
        if (!r.catchesShadows) continue;
        catcher_.Set("uModel", r.model);
        catcher_.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(r.model))));
        const GpuMesh& mesh = MeshOf(r.kind);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // The other passes do not set the depth test's comparison, so the default has to be restored
    // for them.
    glDepthFunc(GL_LESS);
}

void SceneRenderer::DrawObjects(const RenderView& view) {
    // Drawn from a copy: sorting for transparency must not reorder what the shadows were cast from.
    std::vector<Solid> solids = objects_;
    DrawSolids(solids, view, gameToRoom_);
}

// Takes the points in pairs, each pair one separate line: four points make two lines, not a chain
// of three.
void SceneRenderer::DrawLines(const std::vector<glm::vec3>& lines, const RenderView& view,
                              const engine::Color& c) {
    if (lines.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    flat_.Use();
    flat_.Set("uViewProj", view.projection * view.view);
    flat_.Set("uColor", ToVec(c));
    flat_.Set("uPointSize", 1.0f);
    flat_.Set("uRound", 0.0f);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(glm::vec3)), lines.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    // The planes and particles leave attributes 1 and 2 switched on in the shared vertex array,
    // with layouts that do not fit this tightly packed buffer.
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glDrawArrays(GL_LINES, 0, GLsizei(lines.size()));
    glBindVertexArray(0);
}

// Fills each outline with triangles from its centre to its edges, all planes together in one draw.
// The outline should be convex, or at least have each edge in plain sight of its mean point, or
// triangles would reach outside it.
void SceneRenderer::DrawPlanes(const std::vector<PlaneDrawing>& planes, const RenderView& view) {
    struct PlaneVertex {
        glm::vec3 position;
        glm::vec2 plane; // metres along the plane's own axes
        float edge;      // 1 at the centre, 0 on the outline
    };
    std::vector<PlaneVertex> fan;
    for (const PlaneDrawing& plane : planes) {
        if (plane.outline.size() < 3) continue;
        // A plane without a normal is taken to face up, as normalizing a zero vector would give
        // invalid numbers.
        const glm::vec3 n = glm::length(plane.normal) > 0 ? glm::normalize(plane.normal) : glm::vec3(0, 1, 0);
        // Lifted a little off the surface it lies on, so it does not flicker into it.
        const glm::vec3 lift = n * 0.004f;
        glm::vec3 centre(0.0f);
        for (const glm::vec3& p : plane.outline)
            centre += p;
        centre /= float(plane.outline.size());
        // World-fixed axes, so the dots stay where they are on the floor as the plane grows.
        const glm::vec3 u = glm::normalize(std::abs(n.y) < 0.9f ? glm::cross(n, glm::vec3(0, 1, 0))
                                                                : glm::cross(n, glm::vec3(1, 0, 0)));
        // On a level floor u is (0, 0, -1) and w is (-1, 0, 0), so the point (2, 0, 3) gets the
        // plane coordinates (-3, -2) whatever the outline looks like.
        const glm::vec3 w = glm::cross(n, u);
        auto vertex = [&](const glm::vec3& p, float edge) {
            return PlaneVertex{p + lift, {glm::dot(p, u), glm::dot(p, w)}, edge};
        };
        // An outline of 4 points gives 4 triangles and 12 vertices; the remainder joins the last
        // point to the first. The edge value runs from 1 at the centre to 0 at the rim,
        // interpolated across each triangle.
        for (size_t i = 0; i < plane.outline.size(); ++i) {
            fan.push_back(vertex(centre, 1));
            fan.push_back(vertex(plane.outline[i], 0));
            fan.push_back(vertex(plane.outline[(i + 1) % plane.outline.size()], 0));
        }
    }
    if (fan.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // The planes are see-through, so they leave the depth alone and cannot hide what is drawn
    // after them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    plane_.Use();
    plane_.Set("uViewProj", view.projection * view.view);
    plane_.Set("uColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.75f));
    plane_.Set("uSpacing", PLANE_DOT_SPACING);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fan.size() * sizeof(PlaneVertex)), fan.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlaneVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PlaneVertex),
                          reinterpret_cast<const void*>(offsetof(PlaneVertex, plane)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(PlaneVertex),
                          reinterpret_cast<const void*>(offsetof(PlaneVertex, edge)));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(fan.size()));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Uses the program and buffer of DrawLines; uRound and uPointSize are set on each call because the
// two share them.
void SceneRenderer::DrawPoints(const std::vector<glm::vec3>& points, const RenderView& view,
                               const engine::Color& color, float pixelSize) {
    if (points.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    flat_.Use();
    flat_.Set("uViewProj", view.projection * view.view);
    flat_.Set("uColor", ToVec(color));
    flat_.Set("uPointSize", pixelSize);
    flat_.Set("uRound", 1.0f);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(glm::vec3)), points.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glDrawArrays(GL_POINTS, 0, GLsizei(points.size()));
    glBindVertexArray(0);
}

// Draws each particle as one point whose size is given in world units. Position, size and colour
// lie together in one buffer, and particles on layers the view leaves out are dropped before the
// upload.
void SceneRenderer::DrawParticles(const std::vector<Particle>& particles, const RenderView& view) {
    struct SpriteVertex {
        glm::vec3 position;
        float size;
        glm::vec4 color;
    };
    std::vector<SpriteVertex> sprites;
    sprites.reserve(particles.size());
    for (const Particle& p : particles) {
        if (!((view.cullingMask >> uint32_t(p.layer & 31)) & 1u)) continue;
        // Fades evenly with age: 0.5 s into a life of 2 s leaves 0.75 of the colour's alpha. The
        // least life keeps a zero from dividing.
        const float fade = 1.0f - p.age / std::max(p.life, 1e-3f);
        sprites.push_back({p.position, p.size, {p.color.r, p.color.g, p.color.b, p.color.a * fade}});
    }
    if (sprites.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Sprites are hidden by solids in front of them but do not write depth, so they are not cut
    // out of one another where they overlap.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprite_.Use();
    sprite_.Set("uViewProj", view.projection * view.view);
    // The pixels that one unit covers at distance 1, the inverse of the pixel width in
    // AppendCloth: about 866 for 1000 pixels of height and 60 degrees.
    sprite_.Set("uPixelsPerUnit",
                view.viewportHeight / (2.0f * std::tan(glm::radians(view.fieldOfView) * 0.5f)));
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(SpriteVertex)), sprites.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, size)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glDrawArrays(GL_POINTS, 0, GLsizei(sprites.size()));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace dribbix::play
