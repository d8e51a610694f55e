#include "apps/play/SceneRenderer.h"

#include "apps/play/Gl.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace dribbix::play {
namespace {

const char* LIT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vLocal = aPos;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * world;
})";

// The start of both lit fragment programs: the light, a sun, a fill and a highlight of the given
// tightness and strength.
const char* LIGHT_FS = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEye;
out vec4 fragColor;
vec3 Lit(vec3 base, vec3 n, vec3 toEye, float shininess, float gloss) {
    vec3 toLight = normalize(vec3(0.35, 0.9, -0.25));
    float diffuse = max(dot(n, toLight), 0.0);
    // A soft fill from behind the viewer's usual side keeps walls facing the phone bright.
    float fill = max(dot(n, normalize(vec3(-0.3, 0.4, -0.85))), 0.0);
    float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), shininess) * gloss;
    return base * (0.45 + 0.45 * diffuse + 0.25 * fill) + vec3(specular);
}
// Shapes are drawn from both sides.
vec3 FacingNormal(out vec3 toEye) {
    vec3 n = normalize(vNormal);
    toEye = normalize(uEye - vWorld);
    return dot(n, toEye) < 0.0 ? -n : n;
}
)";

const char* LIT_MAIN_FS = R"(
void main() {
    vec3 toEye;
    vec3 n = FacingNormal(toEye);
    fragColor = vec4(Lit(uColor.rgb, n, toEye, 32.0, 0.2), uColor.a);
})";

// The same light on the few surfaces with a finish. A program of its own: software GL runs every
// branch of a shader for every pixel, and the room's walls should not pay for a ball's seams.
const char* FINISHED_MAIN_FS = R"(
in vec3 vLocal;
// 0 plain, 1 basketball (seams and pebbles on the unit sphere), 2 polished metal, 3 glowing pick-up.
uniform int uFinish;
uniform vec3 uSeam;
uniform float uSheen;
uniform vec4 uGlow;
float Hash(vec3 p) {
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
void main() {
    vec3 toEye;
    vec3 n = FacingNormal(toEye);
    vec3 base = uColor.rgb;
    float shininess = 32.0, gloss = 0.2;
    if (uFinish == 1) {
        vec3 p = normalize(vLocal);
        // Two great circles and two curved seams, as on a basketball; a grain of pebbles between.
        float seam = min(min(abs(p.x), abs(p.y)), abs(abs(p.x) - 0.66) * 1.4);
        float line = 1.0 - smoothstep(0.018, 0.032, seam);
        float pebble = Hash(floor(p * 70.0));
        base = mix(base * (0.9 + 0.12 * pebble), uSeam, line);
        shininess = mix(16.0, 90.0, uSheen);
        gloss = 0.1 + 0.6 * uSheen;
    } else if (uFinish == 2) {
        shininess = 90.0;
        gloss = 0.9;
        base = mix(base, vec3(0.8), 0.15);
    }
    vec3 colour = Lit(base, n, toEye, shininess, gloss);
    if (uFinish == 2) colour += vec3(0.25) * pow(1.0 - max(dot(n, toEye), 0.0), 3.0); // a bright edge
    if (uGlow.a > 0.0) {
        // Light of its own, strongest at the silhouette.
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 2.0);
        colour += uGlow.rgb * uGlow.a * (0.35 + rim);
    }
    fragColor = vec4(colour, uColor.a);
})";

const char* FLAT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform float uPointSize;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    gl_PointSize = uPointSize;
})";

const char* FLAT_FS = R"(#version 330 core
uniform vec4 uColor;
uniform float uRound;
out vec4 fragColor;
void main() {
    if (uRound > 0.5 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    fragColor = uColor;
})";

const char* SPRITE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform float uPixelsPerUnit; // at one unit of depth
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    gl_PointSize = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.01), 1.0, 256.0);
    vColor = aColor;
})";

const char* SPRITE_FS = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - d * d));
})";

glm::vec4 ToVec(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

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
    if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
    if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
}

bool SceneRenderer::Init(std::string& error) {
    const std::string litFs = std::string(LIGHT_FS) + LIT_MAIN_FS;
    const std::string finishedFs = std::string(LIGHT_FS) + FINISHED_MAIN_FS;
    if (!lit_.Build(LIT_VS, litFs.c_str(), error) || !finished_.Build(LIT_VS, finishedFs.c_str(), error) ||
        !flat_.Build(FLAT_VS, FLAT_FS, error) || !sprite_.Build(SPRITE_VS, SPRITE_FS, error))
        return false;
    box_ = Upload(MakeBox());
    sphere_ = Upload(MakeSphere());
    cylinder_ = Upload(MakeCylinder());
    quad_ = Upload(MakeQuad());
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    // OpenGL ES takes the points' size from the shader always.
    if (!GL_ES_CONTEXT) glEnable(GL_PROGRAM_POINT_SIZE);
    return true;
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const Mesh& mesh) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    g.indexCount = int(mesh.indices.size());
    return g;
}

const SceneRenderer::GpuMesh& SceneRenderer::TorusMesh(float tubeRatio) {
    const int key = std::clamp(int(std::lround(tubeRatio * 100)), 1, 95);
    auto it = tori_.find(key);
    if (it == tori_.end()) it = tori_.emplace(key, Upload(MakeTorus(float(key) / 100))).first;
    return it->second;
}

void SceneRenderer::Clear(const engine::Color& c) {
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
        return TorusMesh(0.08f);
    default:
        return box_;
    }
}

void SceneRenderer::AppendShape(const engine::ShapeRenderer& shape, const ShapeDress& dress,
                                std::vector<Solid>& out) {
    const glm::mat4 world = dress.turn * shape.transform().LocalToWorld();
    const glm::vec3 s = shape.size;
    engine::Color color = shape.color;
    color.a *= dress.alpha;
    const SurfaceFinish& f = dress.finish;
    switch (shape.kind) {
    case engine::ShapeKind::Box:
        out.push_back({&box_, glm::scale(world, s), color, f});
        break;
    case engine::ShapeKind::Sphere:
        out.push_back({&sphere_, glm::scale(world, glm::vec3(s.x)), color, f});
        break;
    case engine::ShapeKind::Cylinder:
        out.push_back({&cylinder_, glm::scale(world, s), color, f});
        break;
    case engine::ShapeKind::Capsule: {
        // A cylinder between two half-buried spheres; height is end to end.
        const float middle = std::max(s.y - s.x, 0.0f);
        out.push_back({&cylinder_, glm::scale(world, glm::vec3(s.x, middle, s.z)), color, f});
        for (float end : {-0.5f, 0.5f})
            out.push_back({&sphere_,
                           glm::scale(glm::translate(world, glm::vec3(0, end * middle, 0)), glm::vec3(s.x)),
                           color, f});
        break;
    }
    case engine::ShapeKind::Torus:
        out.push_back({&TorusMesh(s.x > 0 ? s.y / s.x : 0.1f), glm::scale(world, glm::vec3(s.x)), color, f});
        break;
    case engine::ShapeKind::Quad:
        out.push_back({&quad_, glm::scale(world, glm::vec3(s.x, s.y, 1)), color, f});
        break;
    }
}

void SceneRenderer::DrawSolids(std::vector<Solid>& solids, const RenderView& view) {
    // Opaque first; then the translucent ones far to near without depth writes.
    std::stable_partition(solids.begin(), solids.end(), [](const Solid& s) { return s.color.a >= 0.999f; });
    auto firstClear =
        std::find_if(solids.begin(), solids.end(), [](const Solid& s) { return s.color.a < 0.999f; });
    std::sort(firstClear, solids.end(), [&](const Solid& a, const Solid& b) {
        return glm::distance(glm::vec3(a.model[3]), view.eye) >
               glm::distance(glm::vec3(b.model[3]), view.eye);
    });

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const GlProgram* program : {&finished_, &lit_}) {
        program->Use();
        program->Set("uViewProj", view.projection * view.view);
        program->Set("uEye", view.eye);
    }
    const GlProgram* current = &lit_;
    for (auto it = solids.begin(); it != solids.end(); ++it) {
        const GlProgram* wanted = it->finish.kind == SurfaceFinish::Plain ? &lit_ : &finished_;
        if (wanted != current) {
            wanted->Use();
            current = wanted;
        }
        glDepthMask(it < firstClear ? GL_TRUE : GL_FALSE);
        current->Set("uModel", it->model);
        current->Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(it->model))));
        current->Set("uColor", ToVec(it->color));
        if (current == &finished_) {
            current->Set("uFinish", int(it->finish.kind));
            current->Set("uSeam", it->finish.seam);
            current->Set("uSheen", it->finish.sheen);
            current->Set("uGlow", it->finish.glow);
        }
        glBindVertexArray(it->mesh->vao);
        glDrawElements(GL_TRIANGLES, it->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::DrawRoom(const std::vector<RoomSolid>& room, const RenderView& view) {
    std::vector<Solid> solids;
    for (const RoomSolid& r : room) {
        const GpuMesh* mesh = r.kind == engine::ShapeKind::Cylinder ? &cylinder_
                              : r.kind == engine::ShapeKind::Sphere ? &sphere_
                              : r.kind == engine::ShapeKind::Quad   ? &quad_
                                                                    : &box_;
        solids.push_back({mesh, r.model, r.color, {}});
    }
    DrawSolids(solids, view);
}

void SceneRenderer::DrawObjects(const engine::Engine& engine, const RenderView& view) {
    std::vector<Solid> solids;
    const DressContext dressing = DressContextOf(engine);
    auto drawn = [&](const engine::GameObject& o) {
        return o.activeInHierarchy() && ((view.cullingMask >> uint32_t(o.layer & 31)) & 1u) && o.layer >= 0 &&
               o.layer <= 31;
    };
    for (engine::ShapeRenderer* shape : engine.FindObjectsOfType<engine::ShapeRenderer>()) {
        if (!shape->enabled() || !shape->visible || !drawn(shape->gameObject())) continue;
        if (shape->GetComponent<engine::Cloth>()) continue; // the cloth's own vertices show it
        AppendShape(*shape, DressOf(*shape, dressing), solids);
    }
    lastObjectCount_ = int(solids.size());
    for (const ExtraSolid& extra : RoomExtras(engine, dressing, drawn))
        solids.push_back({&MeshOf(extra.kind), extra.model, extra.color, extra.finish});
    DrawSolids(solids, view);

    for (engine::Cloth* cloth : engine.FindObjectsOfType<engine::Cloth>()) {
        if (!cloth->enabled() || !drawn(cloth->gameObject())) continue;
        const auto& v = cloth->vertices();
        const int rows = cloth->rows, cols = cloth->columns;
        if (rows < 2 || cols < 2 || v.size() != size_t(rows) * size_t(cols)) continue;
        const auto* shape = cloth->GetComponent<engine::ShapeRenderer>();
        if (shape && !shape->visible) continue;
        const engine::Color color = shape ? shape->color : engine::Color::White();
        auto at = [&](int r, int c) { return v[size_t(r) * size_t(cols) + size_t(c)]; };
        ++lastObjectCount_;
        if (cloth->tubeRadiusTop > 0 || cloth->tubeRadiusBottom > 0) {
            // A net: the strings run down and diagonally both ways, closing round the tube; each band
            // of rows a shade darker towards the bottom, as the rim shadows the cords below it.
            for (int r = 0; r + 1 < rows; ++r) {
                std::vector<glm::vec3> lines;
                for (int c = 0; c < cols; ++c) {
                    const int next = (c + 1) % cols;
                    for (glm::vec3 p : {at(r, c), at(r + 1, next), at(r, next), at(r + 1, c)})
                        lines.push_back(p);
                }
                const float shade = 1.0f - 0.35f * float(r) / float(std::max(1, rows - 2));
                DrawLines(lines, view, {color.r * shade, color.g * shade, color.b * shade, color.a});
            }
            continue;
        }
        std::vector<MeshVertex> tris;
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c) {
                const glm::vec3 a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
                glm::vec3 n = glm::cross(b - a, d - a);
                n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 0, 1);
                for (glm::vec3 p : {a, b, e, a, e, d})
                    tris.push_back({p, n});
            }
        DrawTriangles(tris, view, color);
    }
}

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
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glDrawArrays(GL_LINES, 0, GLsizei(lines.size()));
    glBindVertexArray(0);
}

void SceneRenderer::DrawTriangles(const std::vector<MeshVertex>& tris, const RenderView& view,
                                  const engine::Color& c) {
    if (tris.empty()) return;
    glEnable(GL_DEPTH_TEST);
    lit_.Use();
    lit_.Set("uViewProj", view.projection * view.view);
    lit_.Set("uEye", view.eye);
    lit_.Set("uModel", glm::mat4(1.0f));
    lit_.Set("uNormalMatrix", glm::mat3(1.0f));
    lit_.Set("uColor", ToVec(c));
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tris.size() * sizeof(MeshVertex)), tris.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glDisableVertexAttribArray(2);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(tris.size()));
    glBindVertexArray(0);
}

void SceneRenderer::DrawPlanes(const std::vector<PlaneDrawing>& planes, const RenderView& view) {
    constexpr float GRID = 0.1f; // metres between grid lines
    for (const PlaneDrawing& plane : planes) {
        if (plane.outline.size() < 3) continue;
        const glm::vec3 n = glm::length(plane.normal) > 0 ? glm::normalize(plane.normal) : glm::vec3(0, 1, 0);
        // Lift the drawing a little off the surface it lies on, so it does not flicker into it.
        const glm::vec3 lift = n * 0.004f;
        glm::vec3 centre(0.0f);
        for (const glm::vec3& p : plane.outline)
            centre += p;
        centre /= float(plane.outline.size());

        std::vector<MeshVertex> fill;
        for (size_t i = 0; i < plane.outline.size(); ++i) {
            const glm::vec3 a = plane.outline[i], b = plane.outline[(i + 1) % plane.outline.size()];
            for (glm::vec3 p : {centre, a, b})
                fill.push_back({p + lift, n});
        }
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawTriangles(fill, view, {1.0f, 1.0f, 1.0f, 0.22f});
        glDepthMask(GL_TRUE);

        // Grid lines in the plane's own axes, clipped to the convex outline.
        const glm::vec3 u = glm::normalize(std::abs(n.y) < 0.9f ? glm::cross(n, glm::vec3(0, 1, 0))
                                                                : glm::cross(n, glm::vec3(1, 0, 0)));
        const glm::vec3 w = glm::cross(n, u);
        std::vector<glm::vec2> flat;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : plane.outline) {
            const glm::vec2 q(glm::dot(p - centre, u), glm::dot(p - centre, w));
            flat.push_back(q);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        std::vector<glm::vec3> lines;
        auto clip = [&](glm::vec2 from, glm::vec2 to) {
            float t0 = 0, t1 = 1;
            const glm::vec2 d = to - from;
            for (size_t i = 0; i < flat.size(); ++i) {
                const glm::vec2 a = flat[i], b = flat[(i + 1) % flat.size()];
                // Inside is to the same side of every edge as the centre (the origin here).
                glm::vec2 normal(b.y - a.y, a.x - b.x);
                if (glm::dot(normal, -a) < 0) normal = -normal;
                const float num = glm::dot(normal, from - a), den = glm::dot(normal, d);
                if (std::abs(den) < 1e-9f) {
                    if (num < 0) return;
                    continue;
                }
                const float t = -num / den;
                if (den > 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
            }
            if (t0 >= t1) return;
            for (float t : {t0, t1}) {
                const glm::vec2 q = from + d * t;
                lines.push_back(centre + u * q.x + w * q.y + lift * 2.0f);
            }
        };
        for (float x = std::ceil(lo.x / GRID) * GRID; x <= hi.x; x += GRID)
            clip({x, lo.y}, {x, hi.y});
        for (float y = std::ceil(lo.y / GRID) * GRID; y <= hi.y; y += GRID)
            clip({lo.x, y}, {hi.x, y});
        for (size_t i = 0; i < plane.outline.size(); ++i) {
            lines.push_back(plane.outline[i] + lift * 2.0f);
            lines.push_back(plane.outline[(i + 1) % plane.outline.size()] + lift * 2.0f);
        }
        DrawLines(lines, view, {1.0f, 1.0f, 1.0f, 0.55f});
    }
}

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
        const float fade = 1.0f - p.age / std::max(p.life, 1e-3f);
        sprites.push_back({p.position, p.size, {p.color.r, p.color.g, p.color.b, p.color.a * fade}});
    }
    if (sprites.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprite_.Use();
    sprite_.Set("uViewProj", view.projection * view.view);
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
