#pragma once
// Cheap answers about a collider near a trigger volume (private to engine/physics), so that Bullet's
// general contact test and swept query run only where the answer is close. Each answer is certain or
// says it is not: a collider is reduced to points with a radius that hold all of it (a sphere exactly,
// a capsule by its axis, other shapes by their bounding sphere), and a volume to the shape Bullet tests,
// a box or cylinder drawn in by its margin and rounded out by it again.
#include "engine/physics/PhysicsWorldImpl.h"

#include <array>

namespace engine::detail {

/// Points of a collider (world space) and the radius about each that holds it.
struct PointsWithRadius {
    std::array<glm::vec3, 4> points{};
    int count = 0;
    float radius = 0;
};

/// The collider of shape desc placed at pose; with a second pose, the points of both places and a radius
/// that also covers a turn between them.
PointsWithRadius ColliderBounds(const ShapeDesc& desc, const btTransform& pose);
PointsWithRadius SweptColliderBounds(const ShapeDesc& desc, const btTransform& from, const btTransform& to);

/// True when nothing within the points' radius can touch the volume (shape and pose of a trigger); false
/// when it might.
bool CannotTouch(const ShapeDesc& volume, const btTransform& volumePose, const PointsWithRadius& bounds);

enum class Overlap { No, Yes, Unsure };
/// Whether a sphere (world centre and radius) overlaps the volume; Unsure within a hair of its surface.
Overlap SphereOverlap(const ShapeDesc& volume, float margin, const btTransform& volumePose,
                      const glm::vec3& centre, float radius);

} // namespace engine::detail
