#pragma once
// The room the simulated phones stand in: flat surfaces that tracking can turn into planes, the
// feature points scattered on them, and the solid boxes a front end draws as the camera picture.
// Room space: metres, y up, the floor at y = 0.
#include "platform/ar/ARIds.h"
#include "platform/ar/DetectedPlane.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace platform {

/// A flat rectangle of the room. Its local y is the side it is seen from, local x and z span it.
struct SimulatedSurface {
    std::string name;
    glm::vec3 centre{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 halfExtents{0.5f}; ///< along local x and z, metres
    PlaneOrientation orientation = PlaneOrientation::HorizontalUpward;
    /// Feature points per square metre of the surface.
    float featureDensity = 20.0f;

    glm::vec3 normal() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    /// Local x and z of a room point projected on the surface.
    glm::vec2 LocalCoordinates(const glm::vec3& point) const;
    /// The room point at local x and z.
    glm::vec3 PointAt(const glm::vec2& local) const;
    bool Contains(const glm::vec2& local) const;
};

/// A feature point; its id is unique within the room.
struct SimulatedFeaturePoint {
    TrackableId id = NO_TRACKABLE;
    glm::vec3 position{0.0f};
    bool hasNormal = false;
    int surface = 0; ///< index into surfaces()
};

/// An axis-aligned box of the room, for drawing.
struct SimulatedSolid {
    std::string name;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
};

class SimulatedRoom {
public:
    static constexpr float HALF_WIDTH = 3.0f; ///< the floor spans ±HALF_WIDTH in x and z
    static constexpr float WALL_HEIGHT = 2.6f;
    static constexpr float TABLE_HEIGHT = 0.75f; ///< height of the table top
    /// Share of feature points whose surface normal tracking knows.
    static constexpr float NORMAL_SHARE = 0.7f;
    /// Every surface gets at least this many points, so a small table top can be found too.
    static constexpr int MIN_POINTS_PER_SURFACE = 60;

    /// A 6 m square room with four walls and a 1.2 m × 0.8 m table at its centre; seed places the
    /// feature points.
    static SimulatedRoom Standard(uint64_t seed = 1);

    /// Scatters the feature points over the surfaces.
    SimulatedRoom(std::vector<SimulatedSurface> surfaces, std::vector<SimulatedSolid> solids, uint64_t seed);

    const std::vector<SimulatedSurface>& surfaces() const { return surfaces_; }
    const std::vector<SimulatedSolid>& solids() const { return solids_; }
    const std::vector<SimulatedFeaturePoint>& featurePoints() const { return points_; }

    /// The room's surfaces as seen from one eye: what the occlusion test needs of the eye alone is
    /// worked out once for all the points it looks at.
    class Sightlines {
    public:
        Sightlines(const SimulatedRoom& room, const glm::vec3& eye);
        /// True when the segment from the eye to a point on surface ownSurface passes through another
        /// surface.
        bool Occluded(const glm::vec3& point, int ownSurface) const;

    private:
        const SimulatedRoom& room_;
        glm::vec3 eye_;
        std::vector<float> eyeToPlane_; // per surface: (centre - eye) along its normal
    };

private:
    std::vector<SimulatedSurface> surfaces_;
    // Each surface's normal and the rotation into its own frame, worked out once for the occlusion test.
    std::vector<glm::vec3> normals_;
    std::vector<glm::quat> toSurface_;
    std::vector<SimulatedSolid> solids_;
    std::vector<SimulatedFeaturePoint> points_;
};

} // namespace platform
