/*
 * Turns collider components into Bullet shapes and ties them to the physics world while they are
 * enabled. KindOf sorts a collider by type, DescribeShape combines its local sizes with the world
 * scale into a ShapeDesc, and BuildShape and InnerRadius work from that description alone. Sizes
 * that are unusable are replaced and flagged on the way, so BuildShape relies on dimensions
 * already made valid. The components reach the world through state_, which is checked for null
 * before each use.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Smallest size a shape is built with, so a collider of zero or broken size stays a valid Bullet shape.
constexpr float MIN_SHAPE_SIZE = 1e-4f;

// Sets the flag but never clears it, so one flag can gather the results of several calls.
float Sized(float v, bool& invalid) {
    if (std::isfinite(v) && v > 0) return v;
    invalid = true;
    return MIN_SHAPE_SIZE;
}

// Takes magnitudes, so a mirrored scale counts too: (-3, 1, 2) gives 3.
float Largest(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

} // namespace

void Collider::SetBounciness(float b) {
    // NaN would pass straight through clamp, hence the test first; infinity becomes 0 as well, not
    // 1.
    bounciness = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f;
}

void Collider::SetFriction(float f) {
    friction = std::isfinite(f) ? std::max(f, 0.0f) : 0.0f;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (isTrigger || !state_ || !state_->world) return nullptr;
    detail::BodyState* body = state_->world->ResolveBody(gameObject());
    return body ? body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    engine().System<PhysicsWorld>().impl_->Register(*this);
}

void Collider::OnDisable() {
    if (state_ && state_->world) state_->world->Unregister(*this);
}

glm::vec3 SphereCollider::worldCenter() const {
    return transform().TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    return radius * Largest(transform().lossyScale());
}

namespace detail {

// The casts also match classes derived from these four; any other collider yields nullopt, which
// SizeOf and DescribeShape both accept.
std::optional<ShapeKind> KindOf(const Collider& collider) {
    if (dynamic_cast<const SphereCollider*>(&collider)) return ShapeKind::Sphere;
    if (dynamic_cast<const BoxCollider*>(&collider)) return ShapeKind::Box;
    if (dynamic_cast<const CapsuleCollider*>(&collider)) return ShapeKind::Capsule;
    if (dynamic_cast<const CylinderCollider*>(&collider)) return ShapeKind::Cylinder;
    return std::nullopt;
}

// Raw local sizes, before any world scale, with unused components zero. The static casts need kind
// to be what KindOf returned for this same collider.
glm::vec3 SizeOf(const Collider& collider, std::optional<ShapeKind> kind) {
    if (!kind) return glm::vec3(0.0f);
    switch (*kind) {
    case ShapeKind::Sphere:
        return {static_cast<const SphereCollider&>(collider).radius, 0, 0};
    case ShapeKind::Box:
        return static_cast<const BoxCollider&>(collider).size;
    case ShapeKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        return {capsule.radius, capsule.height, 0};
    }
    case ShapeKind::Cylinder: {
        const auto& cylinder = static_cast<const CylinderCollider&>(collider);
        return {cylinder.radius, cylinder.height, 0};
    }
    }
    return glm::vec3(0.0f);
}

// Dimensions come out as radius for a sphere, half extents for a box, and radius plus half length
// along y for the other two. The caller must clear sizeWasInvalid beforehand, as it is only ever
// set here.
ShapeDesc DescribeShape(const Collider& collider, std::optional<ShapeKind> kind, const glm::vec3& worldScale,
                        bool& sizeWasInvalid) {
    const glm::vec3 s = glm::abs(worldScale);
    const float sideways = std::max(s.x, s.z);
    ShapeDesc d;
    if (!kind) {
        // A collider type without a shape of its own acts as a tiny sphere.
        sizeWasInvalid = true;
        d.dims = {MIN_SHAPE_SIZE, 0, 0};
        return d;
    }
    d.kind = *kind;
    switch (*kind) {
    case ShapeKind::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        d.dims = {Sized(sphere.radius * Largest(s), sizeWasInvalid), 0, 0};
        break;
    }
    case ShapeKind::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        glm::vec3 half = 0.5f * box.size * s;
        d.dims = {Sized(half.x, sizeWasInvalid), Sized(half.y, sizeWasInvalid),
                  Sized(half.z, sizeWasInvalid)};
        break;
    }
    case ShapeKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        float r = Sized(capsule.radius * sideways, sizeWasInvalid);
        // Radius 0.5 and height 2 at scale 1 leave a straight half of 0.5. A height below twice
        // the radius leaves 0, so the capsule becomes a sphere, and that is not flagged as
        // invalid.
        float length = capsule.height * s.y;
        if (!std::isfinite(length) || length < 0) {
            sizeWasInvalid = true;
            length = 0;
        }
        // The height runs end to end; Bullet wants the straight part between the caps.
        d.dims = {r, std::max(0.5f * length - r, 0.0f), 0};
        break;
    }
    case ShapeKind::Cylinder: {
        const auto& cylinder = static_cast<const CylinderCollider&>(collider);
        d.dims = {Sized(cylinder.radius * sideways, sizeWasInvalid),
                  Sized(0.5f * cylinder.height * s.y, sizeWasInvalid), 0};
        break;
    }
    }
    return d;
}

std::unique_ptr<btConvexShape> BuildShape(const ShapeDesc& d) {
    // Bullet's default 4 cm margin is larger than a table-size hoop's parts; keep it a fraction of the
    // shape so thin boxes stay thin.
    auto margin = [](float smallest) { return std::min(0.04f, 0.2f * smallest); };
    switch (d.kind) {
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(d.dims.x);
    case ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(d.dims));
        // Half extents 0.5, 0.01, 0.5 give a margin of 0.002; the 0.04 cap applies once the
        // smallest reaches 0.2.
        box->setMargin(margin(std::min({d.dims.x, d.dims.y, d.dims.z})));
        return box;
    }
    case ShapeKind::Capsule:
        // Bullet takes the full straight length, so the stored half is doubled.
        return std::make_unique<btCapsuleShape>(d.dims.x, 2.0f * d.dims.y);
    case ShapeKind::Cylinder: {
        // Half extents of a cylinder along y: the radius goes in both x and z.
        auto cylinder = std::make_unique<btCylinderShape>(btVector3(d.dims.x, d.dims.y, d.dims.x));
        cylinder->setMargin(margin(std::min(d.dims.x, d.dims.y)));
        return cylinder;
    }
    }
    return std::make_unique<btSphereShape>(d.dims.x);
}

// Radius of the largest ball centred in the shape that still fits inside: a box with half extents
// 1, 0.2, 3 gives 0.2.
float InnerRadius(const ShapeDesc& d) {
    switch (d.kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
        return d.dims.x;
    case ShapeKind::Box:
        return std::min({d.dims.x, d.dims.y, d.dims.z});
    case ShapeKind::Cylinder:
        return std::min(d.dims.x, d.dims.y);
    }
    return d.dims.x;
}

} // namespace detail
} // namespace engine
