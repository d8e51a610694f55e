/*
 * Describes a room twice: as flat surfaces, which carry the feature points and block sight, and as
 * boxes, which the sight test ignores. The constructor caches each surface's normal and inverse
 * rotation under the surface's index, then scatters points from a seeded generator. Sightlines is
 * built for one eye position and asked point by point; it reads those caches through a reference,
 * so the room must outlive it and a moved eye needs a new one.
 */
#include "platform/desktop/ar/SimulatedRoom.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float WALL_THICKNESS = 0.1f;
constexpr float FLOOR_THICKNESS = 0.1f;
constexpr glm::vec2 TABLE_HALF_TOP{0.6f, 0.4f};
constexpr float TABLE_TOP_THICKNESS = 0.05f;
constexpr float TABLE_LEG_SIDE = 0.05f;
constexpr float HORIZONTAL_DENSITY = 25.0f;
constexpr float WALL_DENSITY = 10.0f;
// Hits this close to a surface count as on it, so a point does not hide behind its own surface.
constexpr float OCCLUSION_EPSILON = 1e-3f;

// The rotation whose local x is tangent and local y is normal (both unit, at right angles).
glm::quat Frame(const glm::vec3& tangent, const glm::vec3& normal) {
    // The third column has to be x cross y: the opposite order would give a mirrored basis, which
    // no quaternion can represent.
    return glm::quat_cast(glm::mat3(tangent, normal, glm::cross(tangent, normal)));
}

SimulatedSurface Wall(std::string name, const glm::vec3& inward) {
    SimulatedSurface wall;
    wall.name = std::move(name);
    // The wall stands opposite to the way it faces: inward (0, 0, -1) puts the north wall's centre
    // at (0, 1.3, 3).
    wall.centre =
        -inward * SimulatedRoom::HALF_WIDTH + glm::vec3(0.0f, SimulatedRoom::WALL_HEIGHT * 0.5f, 0.0f);
    const glm::vec3 tangent = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), inward);
    wall.rotation = Frame(tangent, inward);
    // Local z of a wall runs vertically (up or down, depending on the wall).
    wall.halfExtents = {SimulatedRoom::HALF_WIDTH, SimulatedRoom::WALL_HEIGHT * 0.5f};
    wall.orientation = PlaneOrientation::Vertical;
    wall.featureDensity = WALL_DENSITY;
    return wall;
}

} // namespace

glm::vec2 SimulatedSurface::LocalCoordinates(const glm::vec3& point) const {
    // Dropping local y is what projects the point, so Contains cannot tell how far off the surface
    // a point was.
    const glm::vec3 local = glm::inverse(rotation) * (point - centre);
    return {local.x, local.z};
}

glm::vec3 SimulatedSurface::PointAt(const glm::vec2& local) const {
    // The 2D y is local z here, matching the order LocalCoordinates returns.
    return centre + rotation * glm::vec3(local.x, 0.0f, local.y);
}

bool SimulatedSurface::Contains(const glm::vec2& local) const {
    return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y;
}

SimulatedRoom SimulatedRoom::Standard(uint64_t seed) {
    std::vector<SimulatedSurface> surfaces;
    SimulatedSurface floor{
        .name = "floor", .halfExtents = {HALF_WIDTH, HALF_WIDTH}, .featureDensity = HORIZONTAL_DENSITY};
    // The order of these pushes matters: points refer to surfaces by index and draw from one
    // random sequence, so reordering changes point ids and positions for the same seed.
    surfaces.push_back(floor);
    SimulatedSurface table{.name = "table",
                           .centre = {0.0f, TABLE_HEIGHT, 0.0f},
                           .halfExtents = TABLE_HALF_TOP,
                           .featureDensity = HORIZONTAL_DENSITY};
    surfaces.push_back(table);
    surfaces.push_back(Wall("wall north", {0.0f, 0.0f, -1.0f}));
    surfaces.push_back(Wall("wall south", {0.0f, 0.0f, 1.0f}));
    surfaces.push_back(Wall("wall east", {-1.0f, 0.0f, 0.0f}));
    surfaces.push_back(Wall("wall west", {1.0f, 0.0f, 0.0f}));

    // Wall boxes lie outside the surfaces, their inner faces at ±3 m; the extra two thicknesses
    // (6.2 m in all) close the corners.
    const float side = 2.0f * HALF_WIDTH + 2.0f * WALL_THICKNESS;
    std::vector<SimulatedSolid> solids{
        {"floor", {0.0f, -FLOOR_THICKNESS * 0.5f, 0.0f}, {side, FLOOR_THICKNESS, side}},
        {"wall north",
         {0.0f, WALL_HEIGHT * 0.5f, HALF_WIDTH + WALL_THICKNESS * 0.5f},
         {side, WALL_HEIGHT, WALL_THICKNESS}},
        {"wall south",
         {0.0f, WALL_HEIGHT * 0.5f, -HALF_WIDTH - WALL_THICKNESS * 0.5f},
         {side, WALL_HEIGHT, WALL_THICKNESS}},
        {"wall east",
         {HALF_WIDTH + WALL_THICKNESS * 0.5f, WALL_HEIGHT * 0.5f, 0.0f},
         {WALL_THICKNESS, WALL_HEIGHT, side}},
        {"wall west",
         {-HALF_WIDTH - WALL_THICKNESS * 0.5f, WALL_HEIGHT * 0.5f, 0.0f},
         {WALL_THICKNESS, WALL_HEIGHT, side}},
        {"table top",
         {0.0f, TABLE_HEIGHT - TABLE_TOP_THICKNESS * 0.5f, 0.0f},
         {TABLE_HALF_TOP.x * 2.0f, TABLE_TOP_THICKNESS, TABLE_HALF_TOP.y * 2.0f}},
    };
    // Legs end at 0.70 m, where the table top's box begins; its upper face at 0.75 m coincides
    // with the table surface.
    const float legHeight = TABLE_HEIGHT - TABLE_TOP_THICKNESS;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            solids.push_back({"table leg",
                              {sx * (TABLE_HALF_TOP.x - TABLE_LEG_SIDE), legHeight * 0.5f,
                               sz * (TABLE_HALF_TOP.y - TABLE_LEG_SIDE)},
                              {TABLE_LEG_SIDE, legHeight, TABLE_LEG_SIDE}});
    return SimulatedRoom(std::move(surfaces), std::move(solids), seed);
}

SimulatedRoom::SimulatedRoom(std::vector<SimulatedSurface> surfaces, std::vector<SimulatedSolid> solids,
                             uint64_t seed)
    : surfaces_(std::move(surfaces)), solids_(std::move(solids)) {
    for (const SimulatedSurface& surface : surfaces_) {
        normals_.push_back(surface.normal());
        toSurface_.push_back(glm::inverse(surface.rotation));
    }
    engine::Random random(seed);
    TrackableId nextId = 1;
    for (int s = 0; s < int(surfaces_.size()); ++s) {
        const SimulatedSurface& surface = surfaces_[size_t(s)];
        const float area = 4.0f * surface.halfExtents.x * surface.halfExtents.y;
        // The floor gets 36 m² × 25 = 900 points and a wall 15.6 × 10 = 156, while the table's
        // 0.96 × 25 = 24 is raised to 60.
        const int count = std::max(MIN_POINTS_PER_SURFACE, int(std::lround(area * surface.featureDensity)));
        for (int i = 0; i < count; ++i) {
            // Braced initialisers are evaluated left to right, so x is drawn before z and a seed
            // gives the same layout; a plain function call would not promise that order.
            const glm::vec2 local{random.Range(-surface.halfExtents.x, surface.halfExtents.x),
                                  random.Range(-surface.halfExtents.y, surface.halfExtents.y)};
            points_.push_back({nextId++, surface.PointAt(local), random.Value() < NORMAL_SHARE, s});
        }
    }
}

SimulatedRoom::Sightlines::Sightlines(const SimulatedRoom& room, const glm::vec3& eye)
    : room_(room), eye_(eye) {
    // Indexed like surfaces_; the sign tells which side of the plane the eye is on, and Occluded
    // needs it to find crossings.
    for (size_t s = 0; s < room.surfaces_.size(); ++s)
        eyeToPlane_.push_back(glm::dot(room.surfaces_[s].centre - eye, room.normals_[s]));
}

bool SimulatedRoom::Sightlines::Occluded(const glm::vec3& point, int ownSurface) const {
    const glm::vec3 segment = point - eye_;
    for (int s = 0; s < int(room_.surfaces_.size()); ++s) {
        if (s == ownSurface) continue;
        const SimulatedSurface& surface = room_.surfaces_[size_t(s)];
        const float denominator = glm::dot(segment, room_.normals_[size_t(s)]);
        // A segment parallel to the plane never crosses it, and dividing by almost zero would give
        // a meaningless t.
        if (std::abs(denominator) < 1e-6f) continue;
        // t is the fraction of the way from eye to point at which the plane is met. From (0, 1.4,
        // -2) to the floor at (0, 0, 2), the table plane gives -0.65 / -1.4 = 0.46, so z is about
        // -0.14, within the table's 0.4: hidden.
        const float t = eyeToPlane_[size_t(s)] / denominator;
        // Rejects planes behind the eye or beyond the point. The margin is a share of the segment,
        // so over 4 m it is 4 mm at either end.
        if (t <= OCCLUSION_EPSILON || t >= 1.0f - OCCLUSION_EPSILON) continue;
        // As surface.Contains(surface.LocalCoordinates(...)), with the rotation worked out beforehand.
        const glm::vec3 local = room_.toSurface_[size_t(s)] * (eye_ + segment * t - surface.centre);
        if (surface.Contains({local.x, local.z})) return true;
    }
    return false;
}

} // namespace platform
