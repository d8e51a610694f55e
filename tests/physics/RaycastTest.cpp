/*
 * Checks RaycastAll against small scenes of boxes: which colliders a ray reports, in what order,
 * and at what distance, point and normal. The tests build boxes through the fixture, cast rays
 * along an axis and compare object names or distances with values worked out from the box centres
 * and sizes. Some cast right after a Transform changes, while others run a physics step first so
 * that colliders attached to a body are covered as well. The table of moved colliders reuses one
 * engine, so each case destroys its objects before the next one casts.
 */
#include "tests/physics/PhysicsScene.h"

#include <functional>

#include "engine/core/Log.h"

#include <limits>

using namespace dribbix_test;

namespace {

class Raycasts : public PhysicsScene {
protected:
    // Boxes 0.2 m wide along +x at 1, 3 and 5 m, and a trigger volume at 2 m.
    void CreateRow() {
        // Half a width of 0.1 m comes off each centre, so a ray from the origin meets near faces
        // at 0.9, 2.9 and 4.9 m, and the volume's at 1.9 m.
        CreateBox("a", {1, 0, 0}, glm::vec3(0.2f));
        CreateBox("b", {3, 0, 0}, glm::vec3(0.2f));
        CreateBox("c", {5, 0, 0}, glm::vec3(0.2f));
        CreateBox("volume", {2, 0, 0}, glm::vec3(0.2f), true);
    }

    // Keeps the order of the hits, so comparing the result with a list checks the sorting as well
    // as the membership.
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.collider->gameObject().name());
        return out;
    }
};

TEST_F(Raycasts, EveryHitNearestFirst) {
    CreateRow();
    struct Case {
        const char* name;
        glm::vec3 direction;
        float maxDistance;
        bool triggers;
        std::vector<std::string> expected;
    };
    const float infinite = std::numeric_limits<float>::infinity();
    // A length of 3.5 m reaches b's face at 2.9 m but not c's at 4.9 m. The direction {2, 0, 0}
    // must still give distances in metres, not in multiples of its length.
    const std::vector<Case> cases = {
        {"all solids", {1, 0, 0}, 100, false, {"a", "b", "c"}},
        {"with triggers", {1, 0, 0}, 100, true, {"a", "volume", "b", "c"}},
        {"cut short", {1, 0, 0}, 3.5f, false, {"a", "b"}},
        {"no length limit, direction not unit", {2, 0, 0}, infinite, false, {"a", "b", "c"}},
        {"the other way", {-1, 0, 0}, 100, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No step has run since the boxes were created, so the cast itself has to see them.
        std::vector<RaycastHit> hits = physics.RaycastAll({0, 0, 0}, c.direction, c.maxDistance, c.triggers);
        EXPECT_EQ(Names(hits), c.expected);
        for (const RaycastHit& h : hits) {
            // The ray starts at x = 0 and runs along x, so the face's coordinate is also the
            // distance: 1 - 0.1 = 0.9 for "a".
            const float front = h.collider->transform().position().x - 0.1f;
            EXPECT_NEAR(h.distance, front, 1e-3f);
            ExpectVec3Near(h.point, {front, 0, 0}, 1e-3f);
            ExpectVec3Near(h.normal, {-1, 0, 0}, 1e-3f);
        }
    }
}

// Static colliders are where their Transform says at the moment of the cast, at world scale.
TEST_F(Raycasts, StaticCollidersFollowTheirTransform) {
    CreateRow();
    GameObject& hoop = engine.CreateObject("hoop");
    hoop.transform().localScale = glm::vec3(0.12f);
    CreateBox("backboard", {0, 0, 0}, glm::vec3(1.0f), false, &hoop);

    // This takes "a" from first place to behind "c" at 5 m, so a stale position would show up in
    // the order.
    engine.Find("a")->transform().localPosition.x = 7;
    hoop.transform().localPosition = {4, 0, 0};
    std::vector<RaycastHit> hits = physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 100);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"b", "backboard", "c", "a"}));
    // The unit box shrinks to 0.12 m under the hoop's scale, which puts its near face 0.06 m
    // before x = 4.
    EXPECT_NEAR(hits[1].distance, 4 - 0.06f, 1e-3f);

    // Moved under another parent, keeping its world pose, then the parent moves.
    GameObject& rack = engine.CreateObject("rack");
    engine.Find("b")->SetParent(&rack);
    // Only the parent moves here; "b" rises 5 m with it and leaves the ray.
    rack.transform().localPosition = {0, 5, 0};
    EXPECT_EQ(Names(physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 100)),
              (std::vector<std::string>{"backboard", "c", "a"}));
}

// Each collider of a compound body is hit as itself.
TEST_F(Raycasts, CompoundBodyReportsTheColliderHit) {
    physics.SetGravity(glm::vec3(0.0f));
    GameObject& body = engine.CreateObject("body");
    body.transform().localPosition = {0, 0, 2};
    GameObject& upper = CreateBox("upper", {0, 1, 0}, glm::vec3(0.5f), false, &body);
    GameObject& lower = CreateBox("lower", {0, -1, 0}, glm::vec3(0.5f), false, &body);
    body.AddComponent<Rigidbody>();
    StepOnce();
    for (auto [y, expected] : {std::pair{1.0f, &upper}, std::pair{-1.0f, &lower}}) {
        std::vector<RaycastHit> hits = physics.RaycastAll({0, y, 0}, {0, 0, 1}, 10);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(&hits[0].collider->gameObject(), expected);
        // The body's z of 2 less half the 0.5 m depth.
        EXPECT_NEAR(hits[0].distance, 1.75f, 1e-3f);
    }
}

// A collider moved after it was first placed is found where it now is, as part of a body or on its own.
TEST_F(Raycasts, MovedOrResizedColliderIsFoundInItsNewPlace) {
    struct Case {
        const char* name;
        bool inBody;
        std::function<void(GameObject& holder, GameObject& box)> change;
        float distance; // to the box's near face afterwards
    };
    // The near face starts at 2 - 0.25 = 1.75 m. A shift of 1 m makes it 2.75; a size of 1.5, set
    // directly or by scaling 0.5 three times, makes it 2 - 0.75 = 1.25.
    const Case cases[] = {
        {"moved in its body", true, [](GameObject&, GameObject& box) { box.transform().localPosition.z = 1; },
         2.75f},
        {"centre moved in its body", true,
         [](GameObject&, GameObject& box) {
             box.GetComponent<BoxCollider>()->center = {0, 0, 1};
         },
         2.75f},
        {"moved on its own", false, [](GameObject&, GameObject& box) { box.transform().localPosition.z = 1; },
         2.75f},
        {"holder moved", false,
         [](GameObject& holder, GameObject&) { holder.transform().localPosition.z = 3; }, 2.75f},
        {"centre moved on its own", false,
         [](GameObject&, GameObject& box) {
             box.GetComponent<BoxCollider>()->center = {0, 0, 1};
         },
         2.75f},
        {"grown in its body", true,
         [](GameObject&, GameObject& box) { box.GetComponent<BoxCollider>()->size = glm::vec3(1.5f); },
         1.25f},
        {"grown on its own", false,
         [](GameObject&, GameObject& box) { box.GetComponent<BoxCollider>()->size = glm::vec3(1.5f); },
         1.25f},
        {"holder scaled with its body", true,
         [](GameObject& holder, GameObject&) { holder.transform().localScale = glm::vec3(3.0f); }, 1.25f},
        {"holder scaled", false,
         [](GameObject& holder, GameObject&) { holder.transform().localScale = glm::vec3(3.0f); }, 1.25f},
    };
    // Half the table puts the box in a dynamic body, which would otherwise fall between the casts.
    physics.SetGravity(glm::vec3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = engine.CreateObject("holder");
        holder.transform().localPosition = {0, 0, 2};
        GameObject& box = CreateBox("box", {0, 0, 0}, glm::vec3(0.5f), false, &holder);
        if (c.inBody) holder.AddComponent<Rigidbody>();
        StepOnce();
        // Shows that the collider was already placed before the change, so the second cast tests
        // an update and not a first placement.
        ASSERT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 1u);
        c.change(holder, box);
        StepOnce();
        std::vector<RaycastHit> hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 10);
        // A single hit also means that nothing was left behind at the old place.
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-3f);
        // The box has to go with its holder, or the next case would count two hits.
        engine.DestroyNow(&holder);
    }
}

TEST_F(Raycasts, UnusableRayIsRefused) {
    CreateRow();
    LogCapture log;
    EXPECT_TRUE(physics.RaycastAll({0, 0, 0}, {0, 0, 0}, 10).empty());
    EXPECT_TRUE(physics.RaycastAll({0, 0, 0}, {NAN, 0, 0}, 10).empty());
    EXPECT_EQ(log.Count("Ray cast ignored"), 2);
    // Cast after the messages are counted: a zero length has to give no hits, and whether it logs
    // is left open.
    EXPECT_TRUE(physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 0).empty());
}

} // namespace
