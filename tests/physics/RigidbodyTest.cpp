/*
 * Checks how rigid bodies move and collide by stepping small scenes and comparing velocities,
 * positions and recorded contacts with values from simple mechanics. Dynamic bodies are pushed,
 * dropped, braked and moved through their Transform; kinematic ones are held, driven and released.
 * Contacts are read from the EventRecorder that the fixture puts on its boxes and balls. Gravity
 * is switched off where it would blur the expected figures. Tests that loop over cases share one
 * engine, so they destroy each case's objects at its end.
 */
#include "tests/physics/PhysicsScene.h"

#include "engine/core/Log.h"

#include <cmath>

using namespace dribbix_test;

namespace {

class Bodies : public PhysicsScene {};

// A ball is held as a static collider, then given a Rigidbody and one push, the way a throw works.
TEST_F(Bodies, PushOfOneStepGivesTheVelocityAtOnceOrOverTheStep) {
    const glm::vec3 d = glm::normalize(glm::vec3(0, 1, 1));
    const float mass = 0.12f, speed = 3.0f;
    struct Case {
        const char* name;
        ForceMode mode;
        glm::vec3 push;
        bool gravity;
        bool immediate; // the velocity changes before the step
        glm::vec3 expected;
    };
    // The force is 3 / 0.02 = 150 m/s² times 0.12 kg, or 18 N, which gives 3 m/s after one step.
    // An acceleration of 50 gives 50 * 0.02 = 1 m/s, and an impulse of 0.6 gives 0.6 / 0.12 = 5
    // m/s. Gravity adds -0.196 m/s in the step.
    const std::vector<Case> cases = {
        {"force for one step", ForceMode::Force, d * (speed / STEP) * mass, false, false, d * speed},
        {"force for one step with gravity", ForceMode::Force, d * (speed / STEP) * mass, true, false,
         d * speed + glm::vec3(0, -9.81f * STEP, 0)},
        {"acceleration", ForceMode::Acceleration, {0, 50, 0}, false, false, {0, 1, 0}},
        {"impulse", ForceMode::Impulse, {0.6f, 0, 0}, false, true, {5, 0, 0}},
        {"velocity change", ForceMode::VelocityChange, {0, 0, 2}, false, true, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& ball = engine.CreateObject("ball");
        ball.transform().localPosition = {1, 2, 3};
        ball.AddComponent<SphereCollider>().radius = 0.015f;
        // Steps with the collider alone, so that it exists as a static one before the body is
        // added.
        StepOnce();

        auto& rb = ball.AddComponent<Rigidbody>();
        // Set before the push, because an impulse changes the velocity at once and has to be
        // divided by this mass.
        rb.SetMass(mass);
        rb.useGravity = c.gravity;
        rb.AddForce(c.push, c.mode);
        ExpectVec3Near(rb.velocity(), c.immediate ? c.expected : glm::vec3(0.0f), 1e-4f);
        // The new velocity counts for the whole step: gravity's share of the fall is 0.196 * 0.02
        // = 3.9 mm. Half of that, as with an averaged velocity, would miss the tolerance of 0.1
        // mm.
        StepOnce();
        ExpectVec3Near(rb.velocity(), c.expected, 1e-4f);
        // Launched from where it was held; a one-step push does not carry on.
        ExpectVec3Near(ball.transform().position(), glm::vec3(1, 2, 3) + c.expected * STEP, 1e-4f);
        // Left out under gravity, where the velocity goes on changing.
        if (!c.gravity) {
            StepOnce();
            ExpectVec3Near(rb.velocity(), c.expected, 1e-4f);
        }
        engine.DestroyNow(&ball);
    }
}

TEST_F(Bodies, ConstantForceAndDragActEveryStep) {
    physics.SetGravity(glm::vec3(0.0f));
    Rigidbody& pushed = SpawnBall({0, 5, 0}, {0, 0, 0});
    // 2 N on the default mass of 1 for one second gives 2 m/s.
    pushed.constantForce = {2, 0, 0};
    Rigidbody& braked = SpawnBall({3, 5, 0}, {4, 0, 0});
    // The stepwise formula ends at about 1.486 m/s. A smooth exponential decay would give 1.472,
    // which the tolerance tells apart.
    braked.drag = 1.0f;
    Simulate(1.0);
    EXPECT_NEAR(pushed.velocity().x, 2.0f, 1e-3f);
    // 50 steps of v /= 1 + drag * dt.
    EXPECT_NEAR(braked.velocity().x, 4.0f / std::pow(1.02f, 50.0f), 1e-3f);
}

// The rebound of a drop shows the restitution: height ratio = e², with e the average of the two
// colliders' bounciness.
TEST_F(Bodies, BouncinessOfAContactIsTheAverageOfBoth) {
    struct Case {
        float ball, floor, combined;
    };
    // The first two cases share the average 0.5, so both must rebound to 0.25 of the drop. Taking
    // the lower, the higher or the product of 0.8 and 0.2 would fail the first one.
    const std::vector<Case> cases = {{0.8f, 0.2f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.6f, 0.8f}, {0, 0, 0}};
    GameObject& floor = CreateFloor();
    const float drop = 1.0f, radius = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball " << c.ball << " on floor " << c.floor);
        floor.GetComponent<BoxCollider>()->SetBounciness(c.floor);
        Rigidbody& ball = SpawnBall({0, drop + radius, 0}, {0, 0, 0}, radius, c.ball);
        // Fall, then track the highest point after the first contact.
        ASSERT_TRUE(engine.RunUntil([&] { return !Events(ball).collisions.empty(); }, 200));
        // Tracking starts after the first contact, so the height the ball was dropped from cannot
        // count as the peak.
        float peak = 0;
        for (int i = 0; i < 100; ++i) {
            StepOnce();
            // Less the radius, this is the height of the ball's lowest point, measured like the
            // drop.
            peak = std::max(peak, ball.transform().position().y - radius);
        }
        EXPECT_NEAR(peak / drop, c.combined * c.combined, 0.04f);
        engine.DestroyNow(&ball.gameObject());
    }
}

TEST_F(Bodies, ContactReportsRelativeVelocityPointAndNormalOncePerContact) {
    GameObject& floor = CreateFloor();
    const float radius = 0.1f;
    for (float height : {0.2f, 1.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "dropped from " << height << " m");
        // The floor outlives the cases, so its recorder still holds the contact of the last ball.
        Events(floor).collisions.clear();
        Rigidbody& ball = SpawnBall({0, height + radius, 0}, {0, 0, 0}, radius);
        // The time to fall plus a second at rest: about 1.45 s for a drop of 1 m. A contact
        // reported again on every step would show up in the counts below.
        Simulate(std::sqrt(2 * height / 9.81f) + 1.0);

        // Speed after a free fall, v = sqrt(2gh): about 4.43 m/s from 1 m.
        const float impact = std::sqrt(2 * 9.81f * height);
        ASSERT_EQ(Events(ball).collisions.size(), 1u);
        const Collision& onBall = Events(ball).collisions[0];
        EXPECT_EQ(onBall.gameObject, &floor);
        EXPECT_EQ(onBall.collider, floor.GetComponent<BoxCollider>());
        // The floor comes up at the ball as fast as the ball fell.
        EXPECT_NEAR(onBall.relativeVelocity.y, impact, 0.05f * impact + 0.2f);
        // The normal points towards the object that receives the event: up for the ball, and down
        // for the floor further on.
        ExpectVec3Near(onBall.normal, {0, 1, 0}, 1e-3f);
        EXPECT_NEAR(onBall.point.y, 0.0f, 0.03f);

        ASSERT_EQ(Events(floor).collisions.size(), 1u);
        const Collision& onFloor = Events(floor).collisions[0];
        EXPECT_EQ(onFloor.gameObject, &ball.gameObject());
        // Both sides describe one contact, so the relative velocity differs only in sign.
        EXPECT_NEAR(onFloor.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);
        ExpectVec3Near(onFloor.normal, {0, -1, 0}, 1e-3f);
        engine.DestroyNow(&ball.gameObject());
    }
}

// A loose decoration: kinematic until a ball hits it.
struct LoosePart : Component {
    // Releases the body from within the contact event, and only for an object named "ball", so
    // touching anything else leaves it kinematic.
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject->name() == "ball") GetComponent<Rigidbody>()->SetKinematic(false);
    }
};

TEST_F(Bodies, KinematicPartHitByABallFallsAfterwards) {
    CreateFloor();
    GameObject& part = CreateBox("pumpkin", {0, 1, 0}, {0.3f, 0.3f, 0.3f});
    part.AddComponent<Rigidbody>().SetKinematic(true);
    part.AddComponent<LoosePart>();
    Simulate(0.5);
    EXPECT_FLOAT_EQ(part.transform().position().y, 1.0f); // kinematic: gravity does not move it

    // Without gravity the ball flies level and covers the 0.75 m gap to the part in 0.15 s.
    // Gravity is off for this ball alone, as the part needs it to fall.
    SpawnBall({-1, 1, 0}, {5, 0, 0}, 0.1f).useGravity = false;
    Simulate(1.5);
    EXPECT_FALSE(part.GetComponent<Rigidbody>()->isKinematic);
    // Half the cube's 0.3 m height, so it came to rest on a face.
    EXPECT_NEAR(part.transform().position().y, 0.15f, 0.02f); // lying on the floor
}

// A kinematic body follows its Transform and pushes what it runs into.
TEST_F(Bodies, KinematicBodyFollowsItsTransform) {
    physics.SetGravity(glm::vec3(0.0f));
    GameObject& paddle = CreateBox("paddle", {-1, 0, 0}, {0.1f, 1, 1});
    paddle.AddComponent<Rigidbody>().SetKinematic(true);
    Rigidbody& ball = SpawnBall({0, 0, 0}, {0, 0, 0});
    for (int i = 0; i < 50; ++i) {
        // The paddle's velocity is never set; it has to come from the Transform's change of 0.04 m
        // per 0.02 s step.
        paddle.transform().localPosition.x += 0.04f; // 2 m/s
        StepOnce();
    }
    EXPECT_GT(ball.velocity().x, 1.5f);
    // The paddle goes on pushing after it reaches the ball, yet this stays one contact. Its
    // relative velocity is the paddle's 2 m/s less the ball's zero.
    ASSERT_EQ(Events(ball).collisions.size(), 1u);
    EXPECT_NEAR(Events(ball).collisions[0].relativeVelocity.x, 2.0f, 0.1f);
}

TEST_F(Bodies, RemovedColliderNoLongerHolds) {
    struct Case {
        const char* name;
        // Takes the engine as well, since destroying goes through it while switching off goes
        // through the object.
        std::function<void(Engine&, GameObject&)> remove;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"object switched off", [](Engine&, GameObject& o) { o.SetActive(false); }, false},
        {"collider disabled",
         [](Engine&, GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"collider destroyed", [](Engine& e, GameObject& o) { e.DestroyNow(o.GetComponent<BoxCollider>()); },
         false},
        {"object destroyed at the end of the frame", [](Engine& e, GameObject& o) { e.Destroy(&o); }, false},
        {"switched off and on again",
         [](Engine&, GameObject& o) {
             // Both calls come before the next step, so the shelf has to be back in time to keep
             // holding the ball.
             o.SetActive(false);
             o.SetActive(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& shelf = CreateBox("shelf", {0, 1, 0}, {1, 0.1f, 1});
        // Kept because one case destroys the shelf, after which the reference must not be used;
        // the id can still be asked about.
        const ObjectId shelfId = shelf.id();
        Rigidbody& ball = SpawnBall({0, 1.5f, 0}, {0, 0, 0});
        Simulate(1.0);
        // The shelf's top is at 1.05 m and the ball's radius is 0.1 m. The ball must be resting
        // there first, or its later height would say nothing about the removal.
        ASSERT_NEAR(ball.transform().position().y, 1.15f, 0.02f);
        c.remove(engine, shelf);
        // Half a second of free fall is about 1.2 m, far below the 1.1 m limit, and there is no
        // floor to stop it. A destruction put off to the end of the frame also takes effect in
        // this time.
        Simulate(0.5);
        EXPECT_EQ(ball.transform().position().y > 1.1f, c.holds);
        engine.DestroyNow(&ball.gameObject());
        if (engine.IsAlive(shelfId)) engine.DestroyNow(&shelf);
    }
}

// Small fast balls against thin solid boards: never through.
TEST_F(Bodies, SmallFastBallNeverPassesThroughAThinBoard) {
    physics.SetGravity(glm::vec3(0.0f));
    CreateBox("backboard", {0, 0, 0}, {0.01f, 1, 1});
    for (glm::vec3 velocity : {glm::vec3(10, 0, 0), glm::vec3(7.07f, 7.07f, 0), glm::vec3(20, 0, -5)}) {
        SCOPED_TRACE(testing::Message()
                     << "velocity " << velocity.x << ", " << velocity.y << ", " << velocity.z);
        // Starts 0.05 s, or two and a half steps, before the board's centre. At 10 m/s the ball
        // would go from x = -0.1 to 0.1 in one step, so checking for overlap at the ends of steps
        // would miss the 1 cm board.
        Rigidbody& ball = SpawnBall(-velocity * 0.05f, velocity, 0.015f, 0.5f);
        Simulate(0.3);
        EXPECT_LT(ball.transform().position().x, 0.0f);
        EXPECT_LT(ball.velocity().x, 0.0f); // bounced back
        EXPECT_EQ(Events(ball).collisions.size(), 1u);
        engine.DestroyNow(&ball.gameObject());
    }
}

// A dynamic body placed through its Transform carries on from there with its velocity.
TEST_F(Bodies, DynamicBodyMovedThroughItsTransformCarriesOnFromThere) {
    physics.SetGravity(glm::vec3(0.0f));
    Rigidbody& ball = SpawnBall({0, 1, 0}, {1, 0, 0});
    Simulate(0.5);
    ball.transform().SetPosition({-4, 2, 0});
    // Half a second at the kept 1 m/s leads from x = -4 to -3.5.
    Simulate(0.5);
    ExpectVec3Near(ball.transform().position(), {-3.5f, 2, 0}, 1e-4f);
    ExpectVec3Near(ball.velocity(), {1, 0, 0}, 1e-4f);
}

// Colliders below a Rigidbody join its body and move with it; scale comes from the hierarchy.
TEST_F(Bodies, ChildCollidersMoveWithTheirBodyAtWorldScale) {
    CreateFloor();
    GameObject& hoop = engine.CreateObject("hoop");
    // The scale sits two levels above the boxes and has to reach both their offsets and their
    // sizes: x = -2 becomes -0.24 m, and a unit cube becomes 0.12 m.
    hoop.transform().localScale = glm::vec3(0.12f);
    hoop.transform().localPosition = {0, 1, 0};
    GameObject& rim = engine.CreateObject("rim", &hoop);
    GameObject& left = CreateBox("left", {-2, 0, 0}, {1, 1, 1}, false, &rim);
    CreateBox("right", {2, 0, 0}, {1, 1, 1}, false, &rim);
    // The body is on the rim, so the rim falls with both boxes while the hoop above it stays.
    auto& rb = rim.AddComponent<Rigidbody>();
    Simulate(1.5);
    // Two 0.12 m cubes resting on the floor, 0.48 m apart.
    EXPECT_NEAR(rim.transform().position().y, 0.06f, 0.01f);
    EXPECT_NEAR(left.transform().position().x, -0.24f, 0.01f);
    EXPECT_EQ(left.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
}

TEST_F(Bodies, BadInputIsRefusedWithAMessage) {
    LogCapture log;
    Rigidbody& ball = SpawnBall({0, 1, 0}, {0, 0, 0});
    ball.SetMass(-1);
    ball.AddForce(glm::vec3(NAN, 0, 0));
    ball.SetVelocity(glm::vec3(0, INFINITY, 0));
    physics.SetGravity(glm::vec3(NAN));
    // A bad value that had been let in would spread to the position in this step and fail the
    // finite check.
    StepOnce();
    EXPECT_FLOAT_EQ(ball.mass, 1.0f);
    EXPECT_TRUE(std::isfinite(ball.transform().position().y));
    // Still the default, so the NaN was turned away whole.
    EXPECT_EQ(physics.gravity(), glm::vec3(0, -9.81f, 0));
    // Four bad calls, four messages: two of each wording.
    EXPECT_EQ(log.Count("ignored"), 2);
    EXPECT_EQ(log.Count("not changed"), 2);
}

} // namespace
