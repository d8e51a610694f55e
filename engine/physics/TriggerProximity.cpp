#include "engine/physics/TriggerProximity.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Within this share of the sizes of a surface the cheap answer is left to Bullet: its own tests stop at
// a tolerance, so a collider grazing the surface could be told apart differently.
constexpr float SLACK_SHARE = 1e-4f;
constexpr float SLACK_FLOOR = 1e-6f;

float Slack(const ShapeDesc& volume, float radius) {
    return SLACK_SHARE * (std::max({volume.dims.x, volume.dims.y, volume.dims.z}) + radius) + SLACK_FLOOR;
}

// Radius of the sphere about the shape's centre that holds the shape.
float BoundingRadius(const ShapeDesc& d) {
    switch (d.kind) {
    case ShapeKind::Sphere:
        return d.dims.x;
    case ShapeKind::Capsule:
        return d.dims.x + d.dims.y;
    case ShapeKind::Box:
        return glm::length(d.dims);
    case ShapeKind::Cylinder:
        return std::hypot(d.dims.x, d.dims.y);
    }
    return glm::length(d.dims);
}

// The points that, with the radius, hold the shape at pose: a capsule's axis ends, else its centre.
void AddPoints(const ShapeDesc& d, const btTransform& pose, PointsWithRadius& out) {
    if (d.kind == ShapeKind::Capsule) {
        const btVector3 half(0, d.dims.y, 0);
        out.points[size_t(out.count++)] = ToGlm(pose * half);
        out.points[size_t(out.count++)] = ToGlm(pose * -half);
    } else {
        out.points[size_t(out.count++)] = ToGlm(pose.getOrigin());
    }
}

// Distance from the origin to the convex hull of up to four points in a plane.
float DistanceToHull2D(const glm::vec2* p, size_t count) {
    auto segment = [](const glm::vec2& a, const glm::vec2& b) {
        const glm::vec2 ab = b - a;
        const float length2 = glm::dot(ab, ab);
        const float t = length2 > 0 ? std::clamp(-glm::dot(a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        return glm::length(a + t * ab);
    };
    auto cross = [](const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; };
    float nearest = glm::length(p[0]);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            nearest = std::min(nearest, segment(p[i], p[j]));
            for (size_t k = j + 1; k < count; ++k) {
                // The origin inside a triangle of the points is inside their hull.
                const float a = cross(p[i], p[j]), b = cross(p[j], p[k]), c = cross(p[k], p[i]);
                if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return 0.0f;
            }
        }
    return nearest;
}

} // namespace

PointsWithRadius ColliderBounds(const ShapeDesc& desc, const btTransform& pose) {
    PointsWithRadius b;
    AddPoints(desc, pose, b);
    b.radius = desc.kind == ShapeKind::Capsule ? desc.dims.x : BoundingRadius(desc);
    return b;
}

PointsWithRadius SweptColliderBounds(const ShapeDesc& desc, const btTransform& from, const btTransform& to) {
    PointsWithRadius b;
    AddPoints(desc, from, b);
    AddPoints(desc, to, b);
    b.radius = desc.kind == ShapeKind::Capsule ? desc.dims.x : BoundingRadius(desc);
    // A point turning by an angle about the body's centre leaves the straight line between its two places
    // by at most its distance from the centre times 1 - cos(angle / 2), which is at most
    // (1 - cos(angle)) / 2 = (3 - trace of the turn) / 4.
    const btMatrix3x3& a = from.getBasis();
    const btMatrix3x3& c = to.getBasis();
    float trace = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        trace += float(a.getColumn(axis).dot(c.getColumn(axis)));
    const float bend = std::clamp((3.0f - trace) / 4.0f, 0.0f, 1.0f);
    if (bend > 0.0f) {
        float reach = 0.0f;
        for (int i = 0; i < b.count; ++i) {
            const btVector3& centre = (i < b.count / 2 ? from : to).getOrigin();
            reach = std::max(reach, glm::distance(b.points[size_t(i)], ToGlm(centre)));
        }
        b.radius += reach * bend;
    }
    return b;
}

bool CannotTouch(const ShapeDesc& volume, const btTransform& volumePose, const PointsWithRadius& bounds) {
    // The volume's outer box or cylinder holds Bullet's rounded shape, so a clear gap to it is a gap.
    const float reach = bounds.radius + Slack(volume, bounds.radius);
    glm::vec3 low(INFINITY), high(-INFINITY);
    std::array<glm::vec2, 4> across;
    for (int i = 0; i < bounds.count; ++i) {
        const glm::vec3 local = ToGlm(volumePose.invXform(ToBt(bounds.points[size_t(i)])));
        low = glm::min(low, local);
        high = glm::max(high, local);
        across[size_t(i)] = {local.x, local.z};
    }
    switch (volume.kind) {
    case ShapeKind::Box:
        for (int axis = 0; axis < 3; ++axis)
            if (low[axis] > volume.dims[axis] + reach || high[axis] < -volume.dims[axis] - reach) return true;
        return false;
    case ShapeKind::Cylinder:
        if (low.y > volume.dims.y + reach || high.y < -volume.dims.y - reach) return true;
        return DistanceToHull2D(across.data(), size_t(bounds.count)) > volume.dims.x + reach;
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
        break;
    }
    return false; // other volumes: always Bullet's answer
}

Overlap SphereOverlap(const ShapeDesc& volume, float margin, const btTransform& volumePose,
                      const glm::vec3& centre, float radius) {
    // Distance from the centre to the volume drawn in by its margin; the volume is that shape rounded out
    // by the margin.
    const glm::vec3 local = ToGlm(volumePose.invXform(ToBt(centre)));
    float distance = 0;
    switch (volume.kind) {
    case ShapeKind::Box: {
        const glm::vec3 inner = volume.dims - glm::vec3(margin);
        distance = glm::length(local - glm::clamp(local, -inner, inner));
        break;
    }
    case ShapeKind::Cylinder: {
        const float out = std::max(std::hypot(local.x, local.z) - (volume.dims.x - margin), 0.0f);
        const float up = std::max(std::abs(local.y) - (volume.dims.y - margin), 0.0f);
        distance = std::hypot(out, up);
        break;
    }
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
        return Overlap::Unsure;
    }
    const float gap = distance - margin - radius;
    const float slack = Slack(volume, radius);
    if (gap > slack) return Overlap::No;
    if (gap < -slack) return Overlap::Yes;
    return Overlap::Unsure;
}

} // namespace engine::detail
