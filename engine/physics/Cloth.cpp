#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Constraint passes per step: enough for an 8 x 8 net to hold its shape at 50 steps a second.
constexpr int SOLVER_PASSES = 4;
// A cloth whose particles all moved less than this in a step (metres) for QUIET_STEPS steps in a row is
// laid to rest; a pinned particle held that far from its place wakes it.
constexpr float REST_MOVE = 1e-4f;
constexpr int QUIET_STEPS = 10;
// A sphere collider wakes a resting cloth within this many of the cloth's own radii of its surface, so a
// fast ball is met a step or two before it arrives.
constexpr float WAKE_RADII = 2.0f;

} // namespace

void Cloth::ResetToPose() {
    if (columns < 2 || rows < 2) {
        Log::Warning("Cloth on '" + name() + "' needs at least 2 columns and 2 rows; it uses " +
                     std::to_string(std::max(columns, 2)) + " x " + std::to_string(std::max(rows, 2)));
        columns = std::max(columns, 2);
        rows = std::max(rows, 2);
    }
    const bool tube = tubeRadiusTop > 0 || tubeRadiusBottom > 0;
    const int count = rows * columns;
    rest_.assign(size_t(count), glm::vec3(0.0f));
    pinned_.assign(size_t(count), false);
    for (int r = 0; r < rows; ++r) {
        const float down = float(r) / float(rows - 1); // 0 at the top row, 1 at the bottom
        const float y = (0.5f - down) * size.y;
        for (int c = 0; c < columns; ++c) {
            glm::vec3& p = rest_[size_t(r * columns + c)];
            if (tube) {
                // Columns go round the tube without a seam: the last joins the first.
                const float radius = tubeRadiusTop + (tubeRadiusBottom - tubeRadiusTop) * down;
                const float a = glm::two_pi<float>() * float(c) / float(columns);
                p = {radius * std::cos(a), y, radius * std::sin(a)};
            } else {
                p = {(float(c) / float(columns - 1) - 0.5f) * size.x, y, 0.0f};
            }
        }
    }
    for (int row : pinnedRows)
        if (row >= 0 && row < rows)
            for (int c = 0; c < columns; ++c)
                pinned_[size_t(row * columns + c)] = true;

    // Stretch (neighbours), shear (diagonals) and bend (two apart) links.
    links_.clear();
    restLengths_.clear();
    auto link = [&](int r0, int c0, int r1, int c1) {
        if (r1 < 0 || r1 >= rows) return;
        if (tube)
            c1 = (c1 + columns) % columns;
        else if (c1 < 0 || c1 >= columns)
            return;
        const int a = r0 * columns + c0, b = r1 * columns + c1;
        if (a != b) links_.push_back({a, b, rest_[size_t(b)] - rest_[size_t(a)]});
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (tube || c + 1 < columns) link(r, c, r, c + 1);
            link(r, c, r + 1, c);
            link(r, c, r + 1, c + 1);
            link(r, c, r + 1, c - 1);
            if (tube ? columns > 4 : c + 2 < columns) link(r, c, r, c + 2);
            link(r, c, r + 2, c);
        }

    const glm::mat4 toWorld = transform().LocalToWorld();
    vertices_.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        vertices_[size_t(i)] = glm::vec3(toWorld * glm::vec4(rest_[size_t(i)], 1.0f));
    previous_ = vertices_;
    resting_ = false;
    quietSteps_ = 0;
}

void Cloth::OnEnable() {
    if (!seeded_) {
        // A stream of its own, seeded from the engine's, so the cloth repeats for a seed without
        // drawing on the game's random numbers every step.
        random_.Seed(engine().random().Next());
        seeded_ = true;
    }
    ResetToPose();
}

void Cloth::FixedUpdate() {
    if (!engine().framesShown) return;
    if (vertices_.size() != size_t(rows * columns)) ResetToPose();
    Step(engine().time().fixedDeltaTime);
}

bool Cloth::Disturbed(const glm::mat4& toWorld) const {
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (pinned_[i] &&
            glm::distance(glm::vec3(toWorld * glm::vec4(rest_[i], 1.0f)), vertices_[i]) > REST_MOVE)
            return true;
    for (const ClothSphereCollider& s : sphereColliders) {
        const SphereCollider* sphere = s.first.get();
        if (!sphere || !sphere->isActiveAndEnabled()) continue;
        const float reach = restingRadius_ * (1.0f + WAKE_RADII) + sphere->worldRadius();
        if (glm::distance(sphere->worldCenter(), restingCentre_) < reach) return true;
    }
    return false;
}

void Cloth::SettleAfterStep(const glm::vec3& acceleration) {
    float moved = 0.0f;
    for (size_t i = 0; i < vertices_.size(); ++i)
        moved = std::max(moved, glm::distance(vertices_[i], previous_[i]));
    quietSteps_ = moved < REST_MOVE ? quietSteps_ + 1 : 0;
    if (quietSteps_ < QUIET_STEPS) return;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& v : vertices_)
        centre += v;
    centre /= float(vertices_.size());
    float radius = 0.0f;
    for (const glm::vec3& v : vertices_)
        radius = std::max(radius, glm::distance(v, centre));
    restingCentre_ = centre;
    restingRadius_ = radius;
    // Near a sphere it stays awake: the sphere may be about to push it.
    if (Disturbed(transform().LocalToWorld())) return;
    resting_ = true;
    restingAcceleration_ = acceleration;
}

void Cloth::Step(float dt) {
    const glm::mat4 toWorld = transform().LocalToWorld();
    const glm::vec3 base = engine().System<PhysicsWorld>().gravity() + externalAcceleration;
    const bool random = randomAcceleration != glm::vec3(0.0f);
    if (resting_) {
        if (!random && base == restingAcceleration_ && !Disturbed(toWorld)) return;
        resting_ = false;
        quietSteps_ = 0;
    }
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    for (size_t i = 0; i < vertices_.size(); ++i) {
        if (pinned_[i]) {
            vertices_[i] = previous_[i] = glm::vec3(toWorld * glm::vec4(rest_[i], 1.0f));
            continue;
        }
        glm::vec3 a = base;
        if (random)
            a += randomAcceleration * glm::vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                                                random_.Range(-1.0f, 1.0f));
        const glm::vec3 x = vertices_[i];
        vertices_[i] = x + (x - previous_[i]) * keep + a * (dt * dt);
        previous_[i] = x;
    }
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    for (int pass = 0; pass < SOLVER_PASSES; ++pass) {
        SolveLinks(scale);
        PushOutOfSpheres();
    }
    if (!random) SettleAfterStep(base);
}

void Cloth::SolveLinks(const glm::vec3& scale) {
    const float k = std::clamp(stiffness, 0.0f, 1.0f);
    if (scale != restScale_ || restLengths_.size() != links_.size()) {
        restLengths_.clear();
        for (const Link& l : links_)
            restLengths_.push_back(glm::length(l.restDelta * scale));
        restScale_ = scale;
    }
    for (size_t i = 0; i < links_.size(); ++i) {
        const Link& l = links_[i];
        glm::vec3& pa = vertices_[size_t(l.a)];
        glm::vec3& pb = vertices_[size_t(l.b)];
        const bool fixedA = pinned_[size_t(l.a)], fixedB = pinned_[size_t(l.b)];
        if (fixedA && fixedB) continue;
        const glm::vec3 delta = pb - pa;
        const float length = glm::length(delta);
        if (length < 1e-9f) continue;
        const float restLength = restLengths_[i];
        const glm::vec3 correction = delta * (k * (length - restLength) / length);
        if (fixedA)
            pb -= correction;
        else if (fixedB)
            pa += correction;
        else {
            pa += 0.5f * correction;
            pb -= 0.5f * correction;
        }
    }
}

void Cloth::PushOutOfSpheres() {
    for (const ClothSphereCollider& s : sphereColliders) {
        const SphereCollider* sphere = s.first.get();
        if (!sphere || !sphere->isActiveAndEnabled()) continue;
        const glm::vec3 centre = sphere->worldCenter();
        const float radius = sphere->worldRadius();
        for (size_t i = 0; i < vertices_.size(); ++i) {
            if (pinned_[i]) continue;
            const glm::vec3 d = vertices_[i] - centre;
            const float distance = glm::length(d);
            if (distance >= radius) continue;
            // A particle at the very centre leaves along the cloth's normal direction (local z).
            const glm::vec3 out = distance > 1e-9f ? d / distance : transform().forward();
            vertices_[i] = centre + out * radius;
        }
    }
}

} // namespace engine
