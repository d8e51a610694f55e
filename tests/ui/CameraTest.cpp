/*
 * Checks the camera's mappings between world, viewport and screen points, its rays and its layer
 * mask. The fixture gives the tests a camera on a 1080 × 2340 screen. Expected values come from
 * plain trigonometry, from mapping a point there and back, or from a second route to the same
 * result, such as the projection matrix. Viewport and screen points carry the depth along the view
 * axis in z.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is set because the aspect ratio and the pixel mappings depend on it. The
    // tests that do not move the camera rely on it standing at the origin and looking along +z.
    CameraTest() {
        e.screen().width = 1080;
        e.screen().height = 2340;
        camera = &e.CreateObject("AR Camera").AddComponent<Camera>();
    }
    Engine e;
    Camera* camera = nullptr;
};

} // namespace

TEST_F(CameraTest, AxesAreLeftHandedAndTheBottomCentreLiesBelowTheViewAxis) {
    // Right of the camera is +x, above is +y, in front is +z.
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 5}).x, 0.5f);
    EXPECT_GT(camera->WorldToViewportPoint({0, 1, 5}).y, 0.5f);
    EXPECT_GT(camera->WorldToViewportPoint({0, 0, 5}).z, 0.0f);
    ExpectVec3Near(camera->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5.0f}, 1e-5f);

    // The bottom-centre of the view at depth 2 sits tan(30°) × 2 below the axis for a 60° field.
    ExpectVec3Near(camera->ViewportToWorldPoint({0.5f, 0.0f, 2.0f}),
                   {0, -2 * std::tan(glm::radians(30.0f)), 2}, 1e-5f);
    // Pixel 540 of 1080 is viewport 0.5, and pixel row 0 is the bottom edge.
    ExpectVec3Near(camera->ScreenToWorldPoint({540, 0, 2}), camera->ViewportToWorldPoint({0.5f, 0, 2}),
                   1e-5f);
}

TEST_F(CameraTest, ViewportAndScreenPointsRoundTripThroughWorldSpace) {
    // A shifted and obliquely turned camera exposes errors in position or rotation that would
    // cancel out at the origin.
    camera->transform().localPosition = {0.3f, 1.4f, -2.0f};
    camera->transform().localRotation =
        glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(0.2f, 1, 0.1f)));
    // Takes in the centre, edges and corners, at depths from 0.05 to 40.
    const glm::vec3 points[] = {{0.5f, 0.5f, 1.0f},
                                {0.5f, 0.0f, 0.7f},
                                {0.0f, 1.0f, 3.0f},
                                {1.0f, 0.0f, 0.05f},
                                {0.25f, 0.8f, 40.0f}};
    for (const glm::vec3& viewport : points) {
        SCOPED_TRACE(testing::Message() << viewport.x << ", " << viewport.y << ", " << viewport.z);
        const glm::vec3 world = camera->ViewportToWorldPoint(viewport);
        ExpectVec3Near(camera->WorldToViewportPoint(world), viewport, 1e-4f);
        const glm::vec3 screen{viewport.x * 1080, viewport.y * 2340, viewport.z};
        // The tolerance is in pixels here: 0.02 of 1080 is about 0.00002 of the width, tighter
        // than the viewport check above.
        ExpectVec3Near(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 2e-2f);

        // The projection matrix agrees with the direct mapping.
        const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(world, 1);
        // Dividing by w gives clip coordinates from -1 to 1, so viewport 0.25 corresponds to -0.5.
        // Depth is not compared.
        EXPECT_NEAR(clip.x / clip.w, viewport.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, viewport.y * 2 - 1, 1e-4f);
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    camera->transform().localPosition = {1, 2, 3};
    // A quarter turn about y points the camera along +x, so the central ray should start at x = 1
    // + nearClip with y and z unchanged.
    camera->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const Ray centre = camera->ScreenPointToRay({540, 1170});
    ExpectVec3Near(centre.direction, camera->transform().forward(), 1e-5f);
    ExpectVec3Near(centre.origin, glm::vec3(1, 2, 3) + camera->transform().forward() * camera->nearClip,
                   1e-5f);

    // The same pixel at depth 4 gives a point that the ray must pass through, which also tests
    // directions away from the view axis.
    const glm::vec3 target = camera->ScreenToWorldPoint({100, 300, 4});
    const Ray ray = camera->ScreenPointToRay({100, 300});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    ExpectVec3Near(toTarget, ray.direction, 1e-4f);
}

// A point beside the camera has depth 0, where a plain perspective division of 0.1 by 0 would be
// infinite. A screen of zero height must likewise give an aspect of 1 instead of a division by
// zero.
TEST_F(CameraTest, PointsOnTheCameraPlaneStayFinite) {
    const glm::vec3 v = camera->WorldToViewportPoint({0.1f, 0, 0});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    e.screen().height = 0;
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    EXPECT_TRUE(camera->Draws(0));
    camera->cullingMask = 1u << 5;
    EXPECT_TRUE(camera->Draws(5));
    EXPECT_FALSE(camera->Draws(0));
    // Layers 32 and -1 have no bit in a 32-bit mask, and C++ leaves shifts by those amounts
    // undefined, so they need a definite answer of false.
    EXPECT_FALSE(camera->Draws(32));
    EXPECT_FALSE(camera->Draws(-1));
}
