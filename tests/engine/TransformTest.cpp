/*
 * Checks that world poses computed through a chain of parents agree with values worked out by
 * hand, and that setting a world value or changing the parent gives back what is expected. The
 * tests build small object trees, write local position, rotation and scale, and read the world
 * values. The round-trip and reparenting tests share a table of parent chains, from plain to
 * turned and unevenly scaled. Comparisons allow a small absolute error.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kTolerance = 1e-4f;

// Each argument is evaluated once, into a local, and the do/while makes the checks a single
// statement, so the macro can stand after an if without braces as it does below.
#define EXPECT_VEC3_NEAR(a, b)                                                                               \
    do {                                                                                                     \
        const glm::vec3 va = (a), vb = (b);                                                                  \
        EXPECT_NEAR(va.x, vb.x, kTolerance);                                                                 \
        EXPECT_NEAR(va.y, vb.y, kTolerance);                                                                 \
        EXPECT_NEAR(va.z, vb.z, kTolerance);                                                                 \
    } while (0)

// Two quaternions name the same rotation when they are equal up to sign.
#define EXPECT_ROTATION_NEAR(a, b) EXPECT_NEAR(std::abs(glm::dot((a), (b))), 1.0f, kTolerance)

// The axis may have any length except zero, as it is normalized here; the table uses axes such as
// {1, 1, 0}.
glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

struct Pose {
    glm::vec3 position{0.0f};
    // w comes first, so this is the identity rotation.
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
};

void Apply(GameObject& o, const Pose& p) {
    o.transform().localPosition = p.position;
    o.transform().localRotation = p.rotation;
    o.transform().localScale = p.scale;
}

struct ParentCase {
    const char* name;
    Pose grandparent, parent;
    bool uniformScale; // a rotated non-uniform parent shears its children, so world scale is inexact
};

// Empty braces mean the default pose, so the first case still has two parent levels, both
// identity. Only the case with uneven scale is marked inexact; in the last one the even scales
// combine to 0.5 * 3 = 1.5.
const ParentCase kParents[] = {
    {"no parent transform", {}, {}, true},
    {"moved, turned and scaled parent", {}, {{1, 2, 3}, Turn(90, {0, 1, 0}), glm::vec3(2.0f)}, true},
    {"non-uniform scale on a turned parent", {}, {{-1, 0, 4}, Turn(35, {1, 1, 0}), {1, 2, 3}}, false},
    {"two turned, scaled levels",
     {{0, 1, 0}, Turn(-60, {0, 0, 1}), glm::vec3(0.5f)},
     {{2, 0, 0}, Turn(120, {1, 0, 1}), glm::vec3(3.0f)},
     true},
};

/// Builds "top" with the case's grandparent pose and "parent" below it; returns the parent.
GameObject& MakeParents(Engine& e, const ParentCase& c) {
    GameObject& top = e.CreateObject("top");
    Apply(top, c.grandparent);
    GameObject& parent = e.CreateObject("parent", &top);
    Apply(parent, c.parent);
    return parent;
}

} // namespace

TEST(Transform, ChildOfATurnedScaledParentHasTheExpectedWorldPose) {
    Engine e;
    GameObject& hoop = e.CreateObject("hoop");
    Apply(hoop, {{1, 0, 0}, Turn(90, {0, 1, 0}), glm::vec3(2.0f)});
    GameObject& rim = e.CreateObject("rim", &hoop);
    rim.transform().localPosition = {0, 0, 1};
    rim.transform().localRotation = Turn(90, {0, 1, 0});
    // The parent's turn takes local +z to world +x, and its scale doubles the offset.
    EXPECT_VEC3_NEAR(rim.transform().position(), glm::vec3(3, 0, 0));
    // The two quarter turns about y add up to 180 degrees, which is why forward, local +z, points
    // to world -z.
    EXPECT_ROTATION_NEAR(rim.transform().rotation(), Turn(180, {0, 1, 0}));
    EXPECT_VEC3_NEAR(rim.transform().forward(), glm::vec3(0, 0, -1));
    EXPECT_VEC3_NEAR(rim.transform().lossyScale(), glm::vec3(2.0f));
}

// The world matrix is remembered between calls; every change anywhere up the chain is seen at the next
// look, exactly as a matrix made afresh from the chain.
TEST(Transform, AChangeUpTheChainIsSeenAtOnce) {
    Engine e;
    GameObject& top = e.CreateObject("top");
    GameObject& middle = e.CreateObject("middle", &top);
    GameObject& leaf = e.CreateObject("leaf", &middle);
    GameObject& elsewhere = e.CreateObject("elsewhere");
    elsewhere.transform().localPosition = {0, 0, 5};
    leaf.transform().localPosition = {1, 0, 0};
    struct Case {
        const char* change;
        std::function<void()> apply;
        glm::vec3 leafAt;
    };
    // The cases are applied one after another to the same tree, so each expected position includes
    // the earlier changes and the order can't be altered.
    const std::vector<Case> cases = {
        {"the top moves",
         [&] {
             top.transform().localPosition = {0, 2, 0};
         },
         {1, 2, 0}},
        {"the middle turns",
         [&] {
             // A quarter turn about y takes the leaf's offset from +x to -z: (1, 2, 0) becomes (0,
             // 2, -1). The growth after it doubles that offset but not the top's own position,
             // giving (0, 2, -2).
             middle.transform().localRotation = Turn(90, {0, 1, 0});
         },
         {0, 2, -1}},
        {"the top grows", [&] { top.transform().localScale = glm::vec3(2.0f); }, {0, 2, -2}},
        {"the leaf itself moves",
         [&] {
             // The new offset lies on the turn's axis, so only the scale acts: 2 + 2 * 1 = 4 in y.
             // Under elsewhere that scale is gone and the leaf is at (0, 1, 0) + (0, 0, 5).
             leaf.transform().localPosition = {0, 1, 0};
         },
         {0, 4, 0}},
        {"the middle goes under another parent", [&] { middle.SetParent(&elsewhere, false); }, {0, 1, 5}},
    };
    // Both ways remembered before the first change.
    (void)leaf.transform().position();
    (void)leaf.transform().InverseTransformPoint(glm::vec3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_VEC3_NEAR(leaf.transform().position(), c.leafAt);
        // leafAt is the leaf's own origin, so the world-to-local direction must give zero; this
        // catches a stale inverse that the position check would miss.
        EXPECT_VEC3_NEAR(leaf.transform().InverseTransformPoint(c.leafAt), glm::vec3(0.0f));
    }
}

TEST(Transform, WorldAndLocalValuesRoundTrip) {
    const glm::vec3 world{0.3f, -1.2f, 2.5f};
    const glm::quat worldRotation = Turn(47, {0.2f, 1, -0.4f});
    for (const ParentCase& c : kParents) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& parent = MakeParents(e, c);
        GameObject& child = e.CreateObject("child", &parent);
        // A scale of its own makes the point conversions below depend on the child and not just on
        // its parents.
        child.transform().localScale = {1.5f, 1.5f, 1.5f};

        child.transform().SetPosition(world);
        EXPECT_VEC3_NEAR(child.transform().position(), world);
        child.transform().SetRotation(worldRotation);
        EXPECT_ROTATION_NEAR(child.transform().rotation(), worldRotation);
        EXPECT_VEC3_NEAR(child.transform().position(), world);

        const glm::vec3 local{0.7f, 0.1f, -2.0f};
        EXPECT_VEC3_NEAR(child.transform().InverseTransformPoint(child.transform().TransformPoint(local)),
                         local);
        // glm stores matrices by column, and column 3 holds the translation.
        EXPECT_VEC3_NEAR(glm::vec3(child.transform().LocalToWorld()[3]), world);
    }
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    const Pose childPose{{0.5f, 1, -1}, Turn(30, {1, 0, 0}), glm::vec3(1.2f)};
    for (const ParentCase& c : kParents) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& parent = MakeParents(e, c);
        GameObject& child = e.CreateObject("child");
        Apply(child, childPose);

        // Root to child, keeping the world pose.
        child.SetParent(&parent);
        EXPECT_EQ(child.parent(), &parent);
        EXPECT_VEC3_NEAR(child.transform().position(), childPose.position);
        EXPECT_ROTATION_NEAR(child.transform().rotation(), childPose.rotation);
        if (c.uniformScale) EXPECT_VEC3_NEAR(child.transform().lossyScale(), childPose.scale);

        // Back to the root, keeping the world pose again: the original local values come back.
        child.SetParent(nullptr);
        EXPECT_EQ(child.parent(), nullptr);
        EXPECT_VEC3_NEAR(child.transform().localPosition, childPose.position);
        EXPECT_ROTATION_NEAR(child.transform().localRotation, childPose.rotation);
        if (c.uniformScale) EXPECT_VEC3_NEAR(child.transform().localScale, childPose.scale);

        // Without keeping the world pose the local values stay as they are.
        child.SetParent(&parent, false);
        EXPECT_VEC3_NEAR(child.transform().localPosition, childPose.position);
        EXPECT_ROTATION_NEAR(child.transform().localRotation, childPose.rotation);
        // The world position follows the parent this time: the untouched local position is now
        // read in the parent's space.
        EXPECT_VEC3_NEAR(child.transform().position(), parent.transform().TransformPoint(childPose.position));
    }
}

TEST(Transform, SetParentRefusesToMakeAnObjectItsOwnAncestor) {
    struct Case {
        const char* name;
        const char* newParent;
    };
    const Case cases[] = {{"its child", "b"}, {"its grandchild", "c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        Engine e;
        GameObject& a = e.CreateObject("a");
        GameObject& b = e.CreateObject("b", &a);
        e.CreateObject("c", &b);
        GameObject* target = e.Find(c.newParent);
        a.SetParent(target);
        // A refusal changes nothing: a is still a root, and the chain from the target still leads
        // up to it.
        EXPECT_EQ(a.parent(), nullptr);
        EXPECT_EQ(&target->root(), &a);
        EXPECT_TRUE(capture.Contains(std::string("Object 'a' not moved under '") + c.newParent +
                                     "': that is one of its descendants"));
    }
}
