// The patches of feature points a camera skips: never one with a point the point's own test keeps, and
// most of the room for a camera that looks at one wall.
#include "platform/desktop/ar/FeaturePointCells.h"
#include "engine/core/Random.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr float NEAR_DEPTH = 0.05f, RANGE = 5.0f;

CameraCone Cone(const glm::vec3& position, const glm::quat& rotation, float tanHalfHeight, float aspect) {
    return {position, glm::inverse(rotation), tanHalfHeight * aspect, tanHalfHeight, NEAR_DEPTH, RANGE};
}

// The per-point view test the tracking service runs (occlusion aside: it only takes points away).
bool Seen(const SimulatedRoom& room, const SimulatedFeaturePoint& p, const CameraCone& cone) {
    const glm::vec3 local = cone.toCamera * (p.position - cone.position);
    if (local.z <= cone.nearDepth || local.z > cone.range) return false;
    if (std::abs(local.x) > local.z * cone.tanHalfWidth || std::abs(local.y) > local.z * cone.tanHalfHeight)
        return false;
    return glm::dot(cone.position - p.position, room.surfaces()[size_t(p.surface)].normal()) > 0.0f;
}

} // namespace

TEST(FeaturePointCells, NeverSkipsAPointTheCameraSees) {
    const SimulatedRoom room = SimulatedRoom::Standard(3);
    FeaturePointCells cells(room);
    engine::Random random(17);
    int seen = 0, skipped = 0;
    // Phones anywhere in the room, turned every way, with narrow and wide pictures; some stand against a
    // wall or low over the floor, where points lie just at the edge of the view.
    for (int pose = 0; pose < 400; ++pose) {
        const glm::vec3 position{random.Range(-2.95f, 2.95f), random.Range(0.02f, 2.5f),
                                 random.Range(-2.95f, 2.95f)};
        const glm::vec3 axis = glm::normalize(
            glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)) +
            glm::vec3(0.0f, 1e-3f, 0.0f));
        const glm::quat rotation = glm::angleAxis(random.Range(0.0f, glm::two_pi<float>()), axis);
        const CameraCone cone = Cone(position, rotation, random.Range(0.2f, 1.2f), random.Range(0.4f, 2.2f));
        cells.Look(cone);
        std::vector<int> maybeSeen;
        for (size_t i = 0; i < room.featurePoints().size(); ++i)
            if (cells.MaybeSeen(int(i))) maybeSeen.push_back(int(i));
        ASSERT_EQ(cells.candidates(), maybeSeen) << "pose " << pose;
        for (size_t i = 0; i < room.featurePoints().size(); ++i) {
            if (!Seen(room, room.featurePoints()[i], cone)) {
                skipped += !cells.MaybeSeen(int(i));
                continue;
            }
            ++seen;
            ASSERT_TRUE(cells.MaybeSeen(int(i))) << "point " << i << " from pose " << pose;
        }
    }
    EXPECT_GT(seen, 1000);
    EXPECT_GT(skipped, seen); // the patches do take most unseen points out of the test
}

TEST(FeaturePointCells, ACameraFacingAWallSkipsTheRoomBehindIt) {
    const SimulatedRoom room = SimulatedRoom::Standard(3);
    FeaturePointCells cells(room);
    // Half a metre in front of the south wall (z = -3), looking straight at it at eye height: the patches
    // from a metre behind the phone on (they are 1.5 m wide) hold nothing it can see.
    const glm::quat facingSouth = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    cells.Look(Cone({0.0f, 1.3f, -2.5f}, facingSouth, 0.5f, 0.5f));
    for (size_t i = 0; i < room.featurePoints().size(); ++i) {
        const SimulatedFeaturePoint& p = room.featurePoints()[i];
        const std::string& surface = room.surfaces()[size_t(p.surface)].name;
        if (surface == "wall north" || surface == "table" || p.position.z > -1.4f) {
            EXPECT_FALSE(cells.MaybeSeen(int(i))) << surface << " point " << i;
        } else if (surface == "wall south" && std::abs(p.position.x) < 0.2f &&
                   std::abs(p.position.y - 1.3f) < 0.2f) {
            EXPECT_TRUE(cells.MaybeSeen(int(i))) << "point " << i << " straight ahead";
        }
    }
}
