/*
 * Derives world values by walking the parent chain on demand. WorldMatrix first brings the
 * parent's matrix up to date, then reuses its own cached one if the inputs match; each remake
 * takes a fresh number from lastGeneration, which tells children and the cached inverse that they
 * are stale. The setters convert a world value into local terms through the parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

namespace {

// Bit for bit, so that a value that only compares equal (0 and -0) still makes the matrix again.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Matrices are made on the main loop only; the count runs over every transform of the process.
uint64_t lastGeneration = 0;

} // namespace

const glm::mat4& Transform::WorldMatrix() const {
    const Transform* p = parent();
    const glm::mat4* parentMatrix = p ? &p->WorldMatrix() : nullptr;
    const uint64_t parentGeneration = p ? p->world_.generation : 0;
    WorldCache& c = world_;
    if (c.generation != 0 && c.parent == p && c.parentGeneration == parentGeneration &&
        SameBits(c.position, localPosition) && SameBits(c.rotation, localRotation) &&
        SameBits(c.scale, localScale))
        return c.matrix;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                            glm::scale(glm::mat4(1.0f), localScale);
    c.matrix = parentMatrix ? *parentMatrix * local : local;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = p;
    c.parentGeneration = parentGeneration;
    c.generation = ++lastGeneration;
    return c.matrix;
}

glm::mat4 Transform::LocalToWorld() const {
    return WorldMatrix();
}

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (Transform* p = parent())
        localPosition = p->InverseTransformPoint(world);
    else
        localPosition = world;
}

glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return p->rotation() * localRotation;
    return localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // Solves parent * local = world: under a parent turned 90 degrees, a world turn of 120 about
    // the same axis stores 30.
    if (Transform* p = parent())
        localRotation = glm::inverse(p->rotation()) * world;
    else
        localRotation = world;
}

glm::vec3 Transform::lossyScale() const {
    if (Transform* p = parent()) return p->lossyScale() * localScale;
    return localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Must come first, as it refreshes the generation compared below; that is at least 1
    // afterwards, so the initial 0 forces a first inverse.
    const glm::mat4& matrix = WorldMatrix();
    if (world_.inverseGeneration != world_.generation) {
        world_.inverse = glm::inverse(matrix);
        world_.inverseGeneration = world_.generation;
    }
    return glm::vec3(world_.inverse * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the same spot gives no direction, and normalising it would divide by zero; the
    // rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // A direction within about 2.6 degrees of worldUp or its opposite leaves no stable sideways
    // axis, so z stands in as up.
    glm::vec3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.999f ? glm::vec3(0, 0, 1) : worldUp;
    // quatLookAtLH: forward is +z, as in the rest of the engine.
    SetRotation(glm::quatLookAtLH(dir, up));
}

} // namespace engine
