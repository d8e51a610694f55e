#pragma once
// A small physics scene for tests: an engine stepped at the physics rate, a floor, balls and boxes, and a
// component that records the physics events its object receives.
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dribbix_test {

using namespace engine;

/// Records the physics events of its object, in order.
struct EventRecorder : Component {
    std::vector<std::string> triggers; // names of the other colliders' objects
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

inline void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float STEP = 0.02f;

    PhysicsScene() { engine.fixedFrameTime = STEP; }

    /// A 20 m square floor whose top is at y = 0.
    GameObject& CreateFloor(float bounciness = 0.0f) {
        GameObject& floor = CreateBox("floor", {0, -0.5f, 0}, {20, 1, 20});
        floor.GetComponent<BoxCollider>()->SetBounciness(bounciness);
        return floor;
    }

    GameObject& CreateBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                          bool trigger = false, GameObject* parent = nullptr) {
        GameObject& o = engine.CreateObject(name, parent);
        o.transform().localPosition = position;
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        o.AddComponent<EventRecorder>();
        return o;
    }

    /// A dynamic ball named "ball" with an EventRecorder.
    Rigidbody& SpawnBall(const glm::vec3& position, const glm::vec3& velocity, float radius = 0.1f,
                         float bounciness = 0.0f) {
        GameObject& o = engine.CreateObject("ball");
        o.transform().localPosition = position;
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.SetBounciness(bounciness);
        o.AddComponent<EventRecorder>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetVelocity(velocity);
        return rb;
    }

    /// Whole physics steps for the time (counted, so float sums cannot add a step).
    void Simulate(double seconds) {
        for (long i = 0; i < std::lround(seconds / STEP); ++i)
            StepOnce();
    }
    /// Exactly one physics step.
    void StepOnce() { engine.Step(STEP); }

    static EventRecorder& Events(GameObject& o) { return *o.GetComponent<EventRecorder>(); }
    static EventRecorder& Events(Component& c) { return *c.gameObject().GetComponent<EventRecorder>(); }

    Engine engine;
    PhysicsWorld& physics = engine.System<PhysicsWorld>();
};

} // namespace dribbix_test
