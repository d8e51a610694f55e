// The reference for the physics and frame benchmarks: the scene of BM_PhysicsStep10Balls (floor, mast,
// backboard, a sprung hinged rim with its two trigger volumes, 10 balls thrown at it) built on Bullet
// alone and stepped by it, as tightly as a game written straight on Bullet with the engine's collision
// choices would be: a fast ball is swept once along its step's move and brought up to what it would hit
// (no continuous collision of Bullet's), the triggers are no objects of Bullet's world but boxes that each
// ball's sphere is tested against, and the entries are kept as a bit per ball and volume. The rim's spring
// is Bullet's. Run beside the others, so that the ratios come from one run:
//   dribbix_bench --benchmark_filter='RawBullet|PhysicsStep10Balls|FrameWithTenBalls'
// This file is the one place outside engine/physics that sees Bullet: it measures Bullet itself.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr float STEP = 0.02f;
constexpr float BALL_RADIUS = 0.06f; // 0.12 at a scale of 0.5
constexpr short BALLS = 1, SOLIDS = 2;
const btVector3 TRIGGER_HALF(0.1f, 0.01f, 0.1f);

struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btGeneric6DofSpring2Constraint> hinge;
    btRigidBody* rim = nullptr;
    std::vector<btRigidBody*> balls;
    // The triggers' centres in the rim's frame; they follow the rim as children do.
    std::vector<btVector3> triggers;
    std::vector<unsigned> inside; // per ball, a bit per trigger it overlaps
    int entries = 0;

    RawScene() {
        world.setGravity({0, -6.364f, 0});
        world.getSolverInfo().m_splitImpulse = 1;
        Box({0, -0.5f, 0}, {20, 1, 20}, 0);
        Box({0, 0.75f, 3.3f}, {0.05f, 1.5f, 0.05f}, 0);
        Box({0, 1.6f, 3.2f}, {0.6f, 0.4f, 0.01f}, 0);
        rim = Box({0, 1.5f, 3.0f}, {0.25f, 0.01f, 0.25f}, 0.2f);
        rim->setActivationState(DISABLE_DEACTIVATION);
        // Free about x through the anchor at the rim's back edge, sprung back to level.
        const btTransform frame(btQuaternion::getIdentity(), {0, 0, 0.125f});
        hinge = std::make_unique<btGeneric6DofSpring2Constraint>(*rim, frame, RO_XYZ);
        hinge->setLinearLowerLimit({0, 0, 0});
        hinge->setLinearUpperLimit({0, 0, 0});
        hinge->setAngularLowerLimit({1, 0, 0});
        hinge->setAngularUpperLimit({-1, 0, 0});
        hinge->enableSpring(3, true);
        hinge->setStiffness(3, 20);
        hinge->setDamping(3, 0.5f);
        hinge->setEquilibriumPoint(3, 0);
        world.addConstraint(hinge.get(), true);
        Trigger({0, 0.02f, 0});
        Trigger({0, -0.03f, 0});
        for (int i = 0; i < 10; ++i)
            balls.push_back(Ball());
        inside.assign(balls.size(), 0);
        for (int i = 0; i < 10; ++i)
            Launch(i);
    }

    btRigidBody* Box(const btVector3& at, const btVector3& size, float mass) {
        auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(size * 0.5f));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto& motion = motions.emplace_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        auto body = std::make_unique<btRigidBody>(mass, motion.get(), shape.get(), inertia);
        body->setFriction(0.6f);
        btRigidBody* raw = body.get();
        world.addRigidBody(raw, SOLIDS, BALLS | SOLIDS);
        objects.push_back(std::move(body));
        return raw;
    }

    void Trigger(const btVector3& inRim) { triggers.push_back(inRim); }

    // Whether a ball's sphere overlaps a trigger box (half extents TRIGGER_HALF) at its place in the rim.
    bool Overlaps(const btVector3& centre, const btVector3& inRim) const {
        const btVector3 local = rim->getWorldTransform().invXform(centre) - inRim;
        const btVector3 nearest(btClamped(local.x(), -TRIGGER_HALF.x(), TRIGGER_HALF.x()),
                                btClamped(local.y(), -TRIGGER_HALF.y(), TRIGGER_HALF.y()),
                                btClamped(local.z(), -TRIGGER_HALF.z(), TRIGGER_HALF.z()));
        return (local - nearest).length2() < BALL_RADIUS * BALL_RADIUS;
    }

    // A fast ball swept once along its coming move and brought up to what it would hit.
    void AdvanceToImpact(btRigidBody& ball) {
        const btVector3 motion = (ball.getLinearVelocity() + ball.getGravity() * STEP) * STEP;
        const float distance = motion.length();
        if (distance <= 0.5f * BALL_RADIUS) return;
        const btTransform from = ball.getWorldTransform();
        btTransform to = from;
        to.setOrigin(from.getOrigin() + motion);
        btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
        hit.m_collisionFilterGroup = BALLS;
        hit.m_collisionFilterMask = SOLIDS;
        world.convexSweepTest(static_cast<const btConvexShape*>(ball.getCollisionShape()), from, to, hit);
        if (!hit.hasHit() || hit.m_hitNormalWorld.dot(motion) >= 0) return;
        const float travel = std::min(distance, hit.m_closestHitFraction * distance + 0.05f * BALL_RADIUS);
        btTransform at = from;
        at.setOrigin(from.getOrigin() + motion * (travel / distance));
        ball.setWorldTransform(at);
        ball.setInterpolationWorldTransform(at);
    }

    btRigidBody* Ball() {
        auto& shape = shapes.emplace_back(std::make_unique<btSphereShape>(BALL_RADIUS));
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(0.5f, inertia);
        auto& motion = motions.emplace_back(std::make_unique<btDefaultMotionState>());
        auto body = std::make_unique<btRigidBody>(0.5f, motion.get(), shape.get(), inertia);
        body->setFriction(0.6f);
        body->setActivationState(DISABLE_DEACTIVATION);
        btRigidBody* raw = body.get();
        world.addRigidBody(raw, BALLS, BALLS | SOLIDS);
        objects.push_back(std::move(body));
        return raw;
    }

    void Launch(int i) {
        btRigidBody& ball = *balls[size_t(i)];
        const btTransform pose(btQuaternion::getIdentity(), {0.1f * float(i - 5), 1.2f, 0});
        ball.setWorldTransform(pose);
        ball.getMotionState()->setWorldTransform(pose);
        ball.setLinearVelocity({0, 4.0f + 0.05f * float(i), 2.8f});
        ball.setAngularVelocity({0, 0, 0});
    }

    // One step as a game needs it: the fast balls swept, Bullet steps, the new trigger overlaps found.
    void Step() {
        for (btRigidBody* ball : balls)
            AdvanceToImpact(*ball);
        world.stepSimulation(STEP, 0);
        for (size_t i = 0; i < balls.size(); ++i) {
            const btVector3 centre = balls[i]->getWorldTransform().getOrigin();
            unsigned now = 0;
            for (size_t t = 0; t < triggers.size(); ++t)
                if (Overlaps(centre, triggers[t])) now |= 1u << t;
            entries += std::popcount(now & ~inside[i]);
            inside[i] = now;
        }
        for (int i = 0; i < 10; ++i)
            if (balls[size_t(i)]->getWorldTransform().getOrigin().y() < 0.5f) Launch(i);
    }
};

void BM_RawBulletStep10Balls(benchmark::State& state) {
    RawScene scene;
    scene.Step();
    for (auto _ : state)
        scene.Step();
    state.counters["trigger_entries"] = scene.entries;
    // A run long enough for the balls to reach the rim (about a second, 50 steps) that saw no entry measures
    // no basket.
    if (state.iterations() > 200 && scene.entries == 0)
        state.SkipWithError("no ball entered a trigger: the scene measures no basket");
}
BENCHMARK(BM_RawBulletStep10Balls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
