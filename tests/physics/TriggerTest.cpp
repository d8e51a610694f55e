#include "tests/physics/PhysicsScene.h"

using namespace dribbix_test;

namespace {

class Triggers : public PhysicsScene {};

struct Volume {
    const char* name;
    float y;         // centre height
    float thickness; // metres
};

// Two stacked volumes like the ones in a rim, "pass1" above "pass2".
const std::vector<Volume> RIM = {{"pass1", 0.10f, 0.05f}, {"pass2", -0.10f, 0.05f}};

TEST_F(Triggers, EntriesComeInTheOrderTheVolumesAreCrossed) {
    struct Case {
        const char* name;
        std::vector<Volume> volumes;
        float radius;
        glm::vec3 start, velocity;
        bool gravity;
        bool underBody; // volumes are children of a kinematic body
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"falling through from above", RIM, 0.03f, {0, 0.6f, 0}, {0, 0, 0}, true, false, {"pass1", "pass2"}},
        {"coming up from below", RIM, 0.03f, {0, -0.6f, 0}, {0, 4, 0}, false, false, {"pass2", "pass1"}},
        {"both crossed in one step",
         RIM,
         0.03f,
         {0, 0.45f, 0},
         {0, -30, 0},
         false,
         false,
         {"pass1", "pass2"}},
        {"both crossed in one step upwards",
         RIM,
         0.03f,
         {0, -0.45f, 0},
         {0, 30, 0},
         false,
         false,
         {"pass2", "pass1"}},
        {"fast small ball, 1 cm volume",
         {{"thin", 0, 0.01f}},
         0.015f,
         {0, 0.5f, 0},
         {0, -10, 0},
         false,
         false,
         {"thin"}},
        {"fast small ball, slanted",
         {{"thin", 0, 0.01f}},
         0.015f,
         {-0.35f, 0.35f, 0},
         {7.07f, -7.07f, 0},
         false,
         false,
         {"thin"}},
        {"volumes below a kinematic body",
         RIM,
         0.03f,
         {0, 0.6f, 0},
         {0, 0, 0},
         true,
         true,
         {"pass1", "pass2"}},
        {"passing beside", RIM, 0.03f, {0.5f, 0.6f, 0}, {0, 0, 0}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine& e = engine;
        physics.SetGravity(c.gravity ? glm::vec3(0, -9.81f, 0) : glm::vec3(0.0f));
        GameObject* rim = nullptr;
        if (c.underBody) {
            rim = &e.CreateObject("rim");
            rim->AddComponent<Rigidbody>().SetKinematic(true);
        }
        std::vector<GameObject*> volumes;
        for (const Volume& v : c.volumes)
            volumes.push_back(&CreateBox(v.name, {0, v.y, 0}, {0.4f, v.thickness, 0.4f}, true, rim));
        Rigidbody& ball = SpawnBall(c.start, c.velocity, c.radius);

        Simulate(0.6);

        EXPECT_EQ(Events(ball).triggers, c.expected);
        // The volume hears of the ball too, and no volume ever pushed it.
        for (GameObject* v : volumes) {
            bool entered = std::find(c.expected.begin(), c.expected.end(), v->name()) != c.expected.end();
            EXPECT_EQ(Events(*v).triggers,
                      entered ? std::vector<std::string>{"ball"} : std::vector<std::string>{});
        }
        EXPECT_TRUE(Events(ball).collisions.empty());

        e.DestroyNow(&ball.gameObject());
        for (GameObject* v : volumes)
            e.DestroyNow(v);
        if (rim) e.DestroyNow(rim);
    }
}

// A box and a cylinder volume of the same footprint report a ball that touches them, resting or passing
// through within one step, and nothing for a ball a hair outside or passing by.
TEST_F(Triggers, BoxAndCylinderVolumesReportWhatTouchesThem) {
    constexpr float R = 0.03f; // ball radius; the volumes are 0.2 in radius or half width, 0.1 high
    struct Case {
        const char* name;
        glm::vec3 start, velocity;
        bool box, cylinder; // expected entries
    };
    const std::vector<Case> cases = {
        {"resting inside", {0, 0, 0}, {0, 0, 0}, true, true},
        {"touching a side by 2 mm", {0.2f + R - 0.002f, 0, 0}, {0, 0, 0}, true, true},
        {"2 mm clear of a side", {0.2f + R + 0.002f, 0, 0}, {0, 0, 0}, false, false},
        {"through in one step", {0, 0.6f, 0}, {0, -60, 0}, true, true},
        {"past a side in one step", {0.2f + R + 0.01f, 0.6f, 0}, {0, -60, 0}, false, false},
        {"through the box's corner, past the cylinder", {0.17f, 0.6f, 0.17f}, {0, -60, 0}, true, false},
    };
    physics.SetGravity(glm::vec3(0.0f));
    for (const Case& c : cases)
        for (bool box : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (box ? " (box)" : " (cylinder)"));
            GameObject& volume = engine.CreateObject("volume");
            volume.AddComponent<EventRecorder>();
            if (box) {
                auto& shape = volume.AddComponent<BoxCollider>();
                shape.size = {0.4f, 0.1f, 0.4f};
                shape.isTrigger = true;
            } else {
                auto& shape = volume.AddComponent<CylinderCollider>();
                shape.radius = 0.2f;
                shape.height = 0.1f;
                shape.isTrigger = true;
            }
            Rigidbody& ball = SpawnBall(c.start, c.velocity, R);
            Simulate(0.1);
            const bool expected = box ? c.box : c.cylinder;
            EXPECT_EQ(Events(ball).triggers,
                      expected ? std::vector<std::string>{"volume"} : std::vector<std::string>{});
            engine.DestroyNow(&ball.gameObject());
            engine.DestroyNow(&volume);
        }
}

// A body resting in a volume enters it once; leaving and coming back is a new entry.
TEST_F(Triggers, OneEntryPerOverlap) {
    physics.SetGravity(glm::vec3(0.0f));
    GameObject& volume = CreateBox("volume", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& mover = engine.CreateObject("mover");
    mover.transform().localPosition = {3, 0, 0};
    mover.AddComponent<SphereCollider>().radius = 0.1f;
    mover.AddComponent<Rigidbody>().SetKinematic(true);

    const std::vector<std::pair<float, size_t>> path = {{0, 1}, {0.2f, 1}, {0, 1}, {3, 1}, {0, 2}, {0, 2}};
    for (auto [x, entries] : path) {
        mover.transform().localPosition = {x, 0, 0};
        Simulate(0.1);
        EXPECT_EQ(Events(volume).triggers.size(), entries) << "at x = " << x;
    }
}

// Switching a volume off and on again while a body sits in it reports the entry again.
TEST_F(Triggers, ReenabledVolumeReportsAgain) {
    physics.SetGravity(glm::vec3(0.0f));
    GameObject& volume = CreateBox("volume", {0, 0, 0}, {1, 1, 1}, true);
    SpawnBall({0, 0, 0}, {0, 0, 0});
    Simulate(0.1);
    volume.SetActive(false);
    Simulate(0.1);
    volume.SetActive(true);
    Simulate(0.1);
    EXPECT_EQ(Events(volume).triggers, (std::vector<std::string>{"ball", "ball"}));
}

// A volume under a body is part of it: the body's own colliders, which lie in it from the start and move
// with it, enter it never; another body's collider still does.
TEST_F(Triggers, ABodysOwnCollidersNeverEnterItsVolume) {
    physics.SetGravity(glm::vec3(0.0f));
    GameObject& carrier = engine.CreateObject("carrier");
    carrier.AddComponent<Rigidbody>().SetVelocity({1, 0, 0});
    GameObject& part = CreateBox("part", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, false, &carrier);
    GameObject& volume = CreateBox("volume", {0, 0, 0}, {1, 1, 1}, true, &carrier);
    SpawnBall({1.2f, 0, 0}, {0, 0, 0}); // the volume's front edge reaches it after 0.6 s
    Simulate(0.8);
    EXPECT_EQ(Events(volume).triggers, (std::vector<std::string>{"ball"}));
    EXPECT_TRUE(Events(part).triggers.empty());
}

} // namespace
