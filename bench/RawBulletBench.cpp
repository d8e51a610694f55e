// The reference for the physics and frame benchmarks: the scene of BM_PhysicsStep10Balls (floor, mast,
// backboard, a sprung hinged rim with its two trigger volumes, 10 balls thrown at it) built on Bullet
// alone and stepped by it, as a game written straight on Bullet would: triggers are contact-free objects
// whose overlaps Bullet's own narrow phase finds, the rim's spring is Bullet's, the balls use Bullet's
// continuous collision. Run beside the others, so that the ratios come from one run:
//   dribbix_bench --benchmark_filter='RawBullet|PhysicsStep10Balls|FrameWithTenBalls'
// This file is the one place outside engine/physics that sees Bullet: it measures Bullet itself.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr float STEP = 0.02f;
constexpr float BALL_RADIUS = 0.06f; // 0.12 at a scale of 0.5
constexpr short BALLS = 1, SOLIDS = 2, TRIGGERS = 4;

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
    // The triggers and their poses in the rim's frame; they follow the rim as children do.
    std::vector<std::pair<btCollisionObject*, btTransform>> triggers;
    std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> inside;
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

    void Trigger(const btVector3& inRim) {
        auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.1f, 0.01f, 0.1f)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        const btTransform pose(btQuaternion::getIdentity(), inRim);
        object->setWorldTransform(rim->getWorldTransform() * pose);
        world.addCollisionObject(object.get(), TRIGGERS, BALLS);
        triggers.emplace_back(object.get(), pose);
        objects.push_back(std::move(object));
    }

    btRigidBody* Ball() {
        auto& shape = shapes.emplace_back(std::make_unique<btSphereShape>(BALL_RADIUS));
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(0.5f, inertia);
        auto& motion = motions.emplace_back(std::make_unique<btDefaultMotionState>());
        auto body = std::make_unique<btRigidBody>(0.5f, motion.get(), shape.get(), inertia);
        body->setFriction(0.6f);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setCcdMotionThreshold(0.5f * BALL_RADIUS);
        body->setCcdSweptSphereRadius(BALL_RADIUS);
        btRigidBody* raw = body.get();
        world.addRigidBody(raw, BALLS, BALLS | SOLIDS | TRIGGERS);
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

    // One step as a game needs it: the triggers follow the rim, Bullet steps, the new trigger overlaps
    // are read off its contact manifolds.
    void Step() {
        for (auto& [trigger, inRim] : triggers)
            trigger->setWorldTransform(rim->getWorldTransform() * inRim);
        world.stepSimulation(STEP, 0);
        std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> now;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (a->hasContactResponse() && b->hasContactResponse()) continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() < 0) {
                    now.insert({a, b});
                    if (!inside.contains({a, b})) ++entries;
                    break;
                }
        }
        inside = std::move(now);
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
}
BENCHMARK(BM_RawBulletStep10Balls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
