#include "tests/physics/PhysicsScene.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>

using namespace dribbix_test;

namespace {

class Cloths : public PhysicsScene {
protected:
    // A 1 m square flag, pinned along its top row, hanging in the x-y plane at 2 m.
    Cloth& CreateFlag(const glm::quat& rotation = {1, 0, 0, 0}) {
        GameObject& o = engine.CreateObject("flag");
        o.transform().localPosition = {0, 2, 0};
        o.transform().localRotation = rotation;
        return o.AddComponent<Cloth>();
    }

    static glm::vec3 BottomRowMean(const Cloth& cloth) {
        glm::vec3 sum(0.0f);
        for (int c = 0; c < cloth.columns; ++c)
            sum += cloth.vertices()[size_t((cloth.rows - 1) * cloth.columns + c)];
        return sum / float(cloth.columns);
    }
};

TEST_F(Cloths, MovesWithItsAccelerationsAndKeepsOutOfSpheres) {
    struct Case {
        const char* name;
        glm::quat rotation;
        glm::vec3 gravity, external;
        bool sphere; // a ball sits where the middle of the flag hangs
        std::function<void(const Cloth&)> check;
    };
    // Laid flat (turned a quarter about x), the flag reaches out along -z... then sags.
    const glm::quat flat = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    const std::vector<Case> cases = {
        {"sags under gravity when laid flat",
         flat,
         {0, -9.81f, 0},
         {0, 0, 0},
         false,
         [](const Cloth& c) { EXPECT_LT(BottomRowMean(c).y, 2.0f - 0.7f); }},
        {"still without any acceleration",
         flat,
         {0, 0, 0},
         {0, 0, 0},
         false,
         [](const Cloth& c) {
             ExpectVec3Near(BottomRowMean(c), {0, 2, 0.5f}, 1e-4f);
         }},
        {"blown by the external acceleration",
         {1, 0, 0, 0},
         {0, 0, 0},
         {0, 0, 6},
         false,
         [](const Cloth& c) { EXPECT_GT(BottomRowMean(c).z, 0.6f); }},
        {"pushed out of a sphere",
         {1, 0, 0, 0},
         {0, -9.81f, 0},
         {0, 0, 0},
         true,
         [](const Cloth& c) {
             for (const glm::vec3& v : c.vertices())
                 EXPECT_GE(glm::distance(v, {0, 2, 0.05f}), 0.2f - 1e-3f);
             EXPECT_LT(BottomRowMean(c).z, -0.01f); // the hanging end went round behind it
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        physics.SetGravity(c.gravity);
        Cloth& flag = CreateFlag(c.rotation);
        GameObject* ball = nullptr;
        if (c.sphere) {
            ball = &engine.CreateObject("ball");
            ball->transform().localPosition = {0, 2, 0.05f};
            auto& sphere = ball->AddComponent<SphereCollider>();
            sphere.radius = 0.2f;
            flag.sphereColliders = {{&sphere}};
        }
        flag.externalAcceleration = c.external;
        Simulate(2.0);
        // The pinned row stays on its object.
        ExpectVec3Near(flag.vertices()[0], flag.transform().TransformPoint({-0.5f, 0.5f, 0}), 1e-5f);
        c.check(flag);
        engine.DestroyNow(&flag.gameObject());
        if (ball) engine.DestroyNow(ball);
    }
}

// A settled cloth stops stepping, and each kind of disturbance wakes it; a random push keeps it awake.
TEST_F(Cloths, RestsOnceSettledAndWakesWhenDisturbed) {
    struct Case {
        const char* name;
        std::function<void(Cloth&, SphereCollider&)> disturb;
        std::function<void(const Cloth&)> check;
    };
    const std::vector<Case> cases = {
        {"a sphere comes near",
         [](Cloth&, SphereCollider& ball) {
             ball.transform().localPosition = {0, 1.6f, 0.1f};
         },
         [](const Cloth& c) {
             for (const glm::vec3& v : c.vertices())
                 EXPECT_GE(glm::distance(v, {0, 1.6f, 0.1f}), 0.2f - 1e-3f);
         }},
        {"its object moves",
         [](Cloth& c, SphereCollider&) {
             c.transform().localPosition = {1, 2, 0};
         },
         [](const Cloth& c) {
             ExpectVec3Near(c.vertices()[0], {0.5f, 2.5f, 0}, 1e-5f);
         }},
        {"its acceleration changes",
         [](Cloth& c, SphereCollider&) {
             c.externalAcceleration = {0, 0, 6};
         },
         [](const Cloth& c) { EXPECT_GT(BottomRowMean(c).z, 0.05f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cloth& flag = CreateFlag();
        GameObject& ball = engine.CreateObject("ball");
        ball.transform().localPosition = {0, 20, 0}; // far away: it must not keep the cloth awake
        auto& sphere = ball.AddComponent<SphereCollider>();
        sphere.radius = 0.2f;
        flag.sphereColliders = {{&sphere}};
        Simulate(3.0);
        ASSERT_TRUE(flag.resting());
        const std::vector<glm::vec3> settled = flag.vertices();
        Simulate(0.5);
        EXPECT_EQ(flag.vertices(), settled);

        c.disturb(flag, sphere);
        Simulate(0.5);
        EXPECT_NE(flag.vertices(), settled);
        c.check(flag);
        engine.DestroyNow(&flag.gameObject());
        engine.DestroyNow(&ball);
    }

    Cloth& flapping = CreateFlag();
    flapping.randomAcceleration = {0.5f, 0, 0};
    Simulate(3.0);
    EXPECT_FALSE(flapping.resting());
}

// Nothing shows the frames (a headless run): the cloth is not stepped, even when pushed; once frames are
// shown again it moves.
TEST_F(Cloths, StandsStillWhileNoFramesAreShown) {
    Cloth& flapping = CreateFlag();
    flapping.randomAcceleration = {0.5f, 0, 0};
    flapping.externalAcceleration = {0, 0, 5};
    engine.framesShown = false;
    Simulate(0.1);
    const std::vector<glm::vec3> still = flapping.vertices();
    Simulate(0.5);
    EXPECT_EQ(flapping.vertices(), still);
    engine.framesShown = true;
    Simulate(0.1);
    EXPECT_NE(flapping.vertices(), still);
}

// Pinned particles go where the object goes; the random push is the same for the same seed.
TEST_F(Cloths, PinnedRowFollowsTheObjectAndRunsRepeat) {
    auto run = [](uint64_t seed) {
        Engine e(seed);
        e.fixedFrameTime = 0.02f;
        GameObject& o = e.CreateObject("flag");
        auto& cloth = o.AddComponent<Cloth>();
        cloth.randomAcceleration = {1, 0, 0};
        e.Run(0.5);
        o.transform().localPosition = {1, 0, 0};
        e.Run(0.5);
        EXPECT_NEAR(cloth.vertices()[0].x, 0.5f, 1e-5f);
        return cloth.vertices();
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

} // namespace
