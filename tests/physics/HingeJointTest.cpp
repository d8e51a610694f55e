#include "tests/physics/PhysicsScene.h"

#include "engine/core/Log.h"

#include <glm/gtc/quaternion.hpp>

using namespace dribbix_test;

namespace {

class Hinges : public PhysicsScene {
protected:
    // A flat plate hinged to the world along its back edge, like a rim on its backboard.
    HingeJoint& CreateRim(const JointSpring& spring, const glm::vec3& position = {0, 1, 0}) {
        GameObject& rim = CreateBox("rim", position, {0.4f, 0.04f, 0.4f});
        auto& rb = rim.AddComponent<Rigidbody>();
        rb.mass = 0.5f;
        auto& hinge = rim.AddComponent<HingeJoint>();
        hinge.anchor = {0, 0, -0.2f};
        hinge.axis = {1, 0, 0};
        hinge.spring = spring;
        return hinge;
    }

    // The plate's turn about world x, in degrees.
    static float TurnAboutX(const GameObject& o) {
        glm::vec3 forward = o.transform().rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(-forward.y, forward.z));
    }
};

TEST_F(Hinges, SpringBringsTheHingeToItsTarget) {
    struct Case {
        const char* name;
        float target;
        glm::vec3 kick; // angular velocity at the start
        bool gravity;
        float retarget; // set through SetSpring halfway; NAN for none
    };
    const std::vector<Case> cases = {
        {"kicked, back to rest", 0, {6, 0, 0}, false, NAN},
        {"to a positive target", 20, {0, 0, 0}, false, NAN},
        {"to a negative target, kicked sideways", -35, {0, 3, 3}, false, NAN},
        {"retargeted while running", 0, {0, 0, 0}, false, 30},
        {"stiff spring holds under gravity", 0, {0, 0, 0}, true, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        physics.SetGravity(c.gravity ? glm::vec3(0, -9.81f, 0) : glm::vec3(0.0f));
        HingeJoint& hinge = CreateRim({c.gravity ? 400.0f : 2.0f, 0.2f, c.target});
        StepOnce();
        hinge.GetComponent<Rigidbody>()->SetAngularVelocity(c.kick);
        float target = c.target;
        Simulate(3.0);
        if (!std::isnan(c.retarget)) {
            JointSpring s = hinge.spring;
            s.targetPosition = target = c.retarget;
            hinge.SetSpring(s);
            Simulate(3.0);
        }
        EXPECT_NEAR(hinge.angle(), target, c.gravity ? 2.0f : 0.5f);
        EXPECT_NEAR(TurnAboutX(hinge.gameObject()), hinge.angle(), 0.1f);
        // Turning about the back edge, which stays where it was.
        ExpectVec3Near(hinge.transform().TransformPoint(hinge.anchor), {0, 1, -0.2f}, 2e-3f);
        engine.DestroyNow(&hinge.gameObject());
    }
}

// A hinge made again, or whose body was moved through its Transform (a hoop placed somewhere else),
// starts from the new pose.
TEST_F(Hinges, MovedHingeStartsFromTheNewPose) {
    struct Case {
        const char* name;
        bool throughParent; // move the hoop the rim hangs on, else switch the rim off, move it, on again
    };
    for (const Case& c : {Case{"re-enabled", false}, Case{"hoop moved", true}}) {
        SCOPED_TRACE(c.name);
        physics.SetGravity(glm::vec3(0, -2, 0));
        GameObject& hoop = engine.CreateObject("hoop");
        HingeJoint& hinge = CreateRim({40.0f, 1.0f, 0});
        GameObject& rim = hinge.gameObject();
        rim.SetParent(&hoop);
        Simulate(0.5);
        if (c.throughParent) {
            hoop.transform().localPosition = {3, 2, 1};
        } else {
            rim.SetActive(false);
            rim.transform().localPosition = {3, 3, 1};
            rim.SetActive(true);
        }
        const glm::vec3 anchor = rim.transform().TransformPoint(hinge.anchor);
        EXPECT_NEAR(anchor.x, 3.0f, 1e-4f);
        Simulate(2.0);
        ExpectVec3Near(rim.transform().TransformPoint(hinge.anchor), anchor, 1e-3f);
        EXPECT_NEAR(hinge.angle(), 0.0f, 3.0f);
        engine.DestroyNow(&hoop);
    }
}

TEST_F(Hinges, HingeWithoutABodyHoldsNothingAndSaysSo) {
    LogCapture log;
    GameObject& plate = CreateBox("plate", {0, 1, 0}, glm::vec3(0.2f));
    plate.AddComponent<HingeJoint>();
    StepOnce();
    StepOnce();
    EXPECT_EQ(log.Count("has no enabled Rigidbody"), 1);
    EXPECT_EQ(plate.GetComponent<HingeJoint>()->angle(), 0.0f);
}

} // namespace
