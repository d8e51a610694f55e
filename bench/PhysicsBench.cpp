/*
 * Times one fixed physics step of a small hoop scene kept busy by ten balls. A helper builds the
 * boxes, the rim and its trigger volumes, and the benchmark adds the balls and steps the world in
 * its timed loop. After each step the loop throws low balls again, so the load does not die away
 * as they come to rest.
 */
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace engine;

GameObject& Box(Engine& e, const char* name, const glm::vec3& position, const glm::vec3& size, bool trigger,
                GameObject* parent = nullptr) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = position;
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

// One physics step of a floor-size hoop (floor, mast, backboard, a hinged rim with its two basket
// volumes) with 10 balls in flight towards it; a ball that falls below the rim is thrown again.
void BM_PhysicsStep10Balls(benchmark::State& state) {
    Engine e;
    PhysicsWorld& physics = e.System<PhysicsWorld>();
    physics.SetGravity({0, -6.364f, 0});
    Box(e, "floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    Box(e, "mast", {0, 0.75f, 3.3f}, {0.05f, 1.5f, 0.05f}, false);
    Box(e, "backboard", {0, 1.6f, 3.2f}, {0.6f, 0.4f, 0.01f}, false);
    GameObject& rim = Box(e, "rim", {0, 1.5f, 3.0f}, {0.25f, 0.01f, 0.25f}, false);
    rim.AddComponent<Rigidbody>().mass = 0.2f;
    auto& hinge = rim.AddComponent<HingeJoint>();
    hinge.anchor = {0, 0, 0.125f};
    hinge.spring = {20, 0.5f, 0};
    // Children of the rim, so these positions are relative to it: one volume 0.02 above its
    // centre, the other 0.03 below.
    Box(e, "pass1", {0, 0.02f, 0}, {0.2f, 0.02f, 0.2f}, true, &rim);
    Box(e, "pass2", {0, -0.03f, 0}, {0.2f, 0.02f, 0.2f}, true, &rim);

    std::vector<Rigidbody*> balls;
    // Spreads the balls out: ball 0 starts at x = -0.5 rising at 4.0, ball 9 at x = 0.4 rising at
    // 4.45.
    auto launch = [&](Rigidbody& rb, int i) {
        rb.transform().SetPosition({0.1f * float(i - 5), 1.2f, 0});
        rb.SetVelocity({0, 4.0f + 0.05f * float(i), 2.8f});
    };
    for (int i = 0; i < 10; ++i) {
        GameObject& ball = e.CreateObject("ball");
        ball.transform().localScale = glm::vec3(0.5f);
        ball.AddComponent<SphereCollider>().radius = 0.12f;
        auto& rb = ball.AddComponent<Rigidbody>();
        rb.mass = 0.5f;
        balls.push_back(&rb);
        launch(rb, i);
    }
    // Stepped once before the loop, so the cost of the very first step stays out of the figures.
    physics.FixedStep(0.02f);

    for (auto _ : state) {
        physics.FixedStep(0.02f);
        for (int i = 0; i < 10; ++i)
            if (balls[size_t(i)]->transform().position().y < 0.5f) launch(*balls[size_t(i)], i);
    }
}
BENCHMARK(BM_PhysicsStep10Balls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
