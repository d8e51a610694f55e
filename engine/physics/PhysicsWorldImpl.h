#pragma once
// The Bullet side of the physics components (private to engine/physics).
//
// Components register with the world when enabled and unregister when disabled. Before every step the
// world reconciles Bullet with the scene: which colliders belong to which body (nearest registered
// Rigidbody up the hierarchy; triggers stand alone), shapes at the current world scale, static and
// trigger poses from their Transforms, kinematic poses, teleports of dynamic bodies, joints. After the
// step it writes dynamic poses back and collects contact and trigger entries, delivered last so that
// handlers may change the scene freely.
#include "engine/core/Ids.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace detail {

enum class ShapeKind { Sphere, Box, Capsule, Cylinder };

/// A collider's shape at world scale; a change rebuilds the Bullet shape.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Sphere;
    /// Sphere: (r, -, -); box: half extents; capsule: (r, half length of the straight part, -);
    /// cylinder: (r, half height, -).
    glm::vec3 dims{0.0f};
    bool operator==(const ShapeDesc&) const = default;
};

/// The kind of shape a collider's type has; none for a collider type without a shape of its own.
std::optional<ShapeKind> KindOf(const Collider& collider);
/// The size values of a collider of that kind as they stand (sphere: radius; box: size; capsule and
/// cylinder: radius, height): with the world scale, all that DescribeShape works from.
glm::vec3 SizeOf(const Collider& collider, std::optional<ShapeKind> kind);
/// The shape of a collider of that kind at its world scale (its Transform's lossyScale), with the size
/// clamped to a tiny positive value (and sizeWasInvalid set) when the collider's own size is zero,
/// negative or not a number; a collider without a kind acts as a tiny sphere.
ShapeDesc DescribeShape(const Collider& collider, std::optional<ShapeKind> kind, const glm::vec3& worldScale,
                        bool& sizeWasInvalid);
/// A Bullet shape for the description, its margin kept well inside small shapes.
std::unique_ptr<btConvexShape> BuildShape(const ShapeDesc& desc);
/// Radius of the largest sphere about the shape's centre that fits inside it (continuous collision).
float InnerRadius(const ShapeDesc& desc);

/// Turn of the hinged body about the axis relative to the other side, radians, right-handed, from the
/// constraint's last calculateTransforms (Bullet's first Euler angle has the opposite sign).
inline float HingeAngle(const btGeneric6DofSpring2Constraint& c) {
    return -c.getAngle(0);
}

struct BodyState;

struct ColliderState {
    Collider* collider = nullptr; // null once unregistered
    ObjectId id = kNoObject;
    PhysicsWorld::Impl* world = nullptr;
    std::optional<ShapeKind> kind;        // of the collider's type, found once at registration
    std::unique_ptr<btConvexShape> shape; // user pointer: this state
    ShapeDesc desc;
    // What desc was described from, bit for bit (see SizeOf): while they hold, so does desc.
    glm::vec3 describedSize{0.0f}, describedScale{0.0f};
    bool warnedSize = false;
    // Standalone (static or trigger) collision object; null while part of a body.
    std::unique_ptr<btCollisionObject> object;
    bool objectIsTrigger = false;
    // The body this collider belongs to after the last reconcile, and its pose in the body's frame.
    BodyState* body = nullptr;
    btTransform inBody = btTransform::getIdentity();
    // The inputs inBody was last worked out from (see PoseInBodyInputs): while they hold, so does inBody.
    std::vector<float> inBodyInputs;
    // Where the standalone object's pose was last taken from: the world matrix of the collider's
    // Transform (by its generation) and the centre.
    uint64_t standaloneGeneration = 0;
    glm::vec3 standaloneCenter{0.0f};
};

struct BodyState {
    Rigidbody* rigidbody = nullptr; // null once unregistered
    ObjectId id = kNoObject;
    PhysicsWorld::Impl* world = nullptr;
    std::unique_ptr<btRigidBody> body;         // made at the first reconcile
    std::unique_ptr<btCompoundShape> compound; // when the body is not a single centred shape
    // Members found by this reconcile, and what the Bullet body was built from.
    std::vector<std::shared_ptr<ColliderState>> members, built;
    std::vector<btTransform> builtPoses;
    std::vector<const btCollisionShape*> builtShapes;
    bool builtKinematic = false;
    bool builtContactResponse = true;
    float builtMass = 0;
    float validMass = 1;   // last accepted mass
    float sweepRadius = 0; // inner radius of a single convex shape, for continuous collision; 0: none
    bool warnedMass = false;
    // Velocity changes and forces given before the body exists or for the next step.
    glm::vec3 stagedVelocity{0.0f}, stagedAngular{0.0f}, stagedTorqueImpulse{0.0f};
    glm::vec3 force{0.0f}, torque{0.0f}, acceleration{0.0f}, angularAcceleration{0.0f};
    // Transform pose as last written or read, to notice a move made through the Transform.
    glm::vec3 seenPosition{0.0f};
    glm::quat seenRotation{1, 0, 0, 0};
    bool movedThroughTransform = false; // this reconcile; joints are made again from the new pose
    glm::vec3 objectScale{1.0f};        // the body object's lossyScale, taken at the start of a reconcile
    // Pose at the end of the last step (start of the trigger sweep) and velocities before this step.
    btTransform lastStepEnd = btTransform::getIdentity();
    glm::vec3 preVelocity{0.0f}, preAngular{0.0f};

    bool dynamic() const { return body && !body->isStaticOrKinematicObject(); }
};

struct HingeState {
    HingeJoint* joint = nullptr; // null once unregistered
    ObjectId id = kNoObject;
    PhysicsWorld::Impl* world = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // What the running constraint was made from.
    btRigidBody* builtOwn = nullptr;
    btRigidBody* builtConnected = nullptr; // null: the world
    glm::vec3 builtAnchor{0.0f}, builtAxis{0.0f};
    bool builtLimits = false;
    float builtMin = 0, builtMax = 0;
    bool warned = false;
};

/// The collider behind a collision object, or behind child childIndex of a compound body; null for one
/// that was unregistered.
ColliderState* ColliderAt(const btCollisionObject& object, int childIndex);

/// One side of a contact or trigger entry, by id so that delivery notices what handlers destroyed.
struct EventSide {
    Collider* collider = nullptr;
    ObjectId colliderId = kNoObject;
    GameObject* object = nullptr; // the collider's object
    ObjectId objectId = kNoObject;
    GameObject* bodyObject = nullptr; // its Rigidbody's object, when that is another object
    ObjectId bodyObjectId = kNoObject;
    glm::vec3 velocity{0.0f}; // of the collider's body at the contact point, before the step
};

struct ContactEvent {
    EventSide a, b;
    glm::vec3 pointOnA{0.0f}, pointOnB{0.0f};
    glm::vec3 normalOnB{0.0f}; // points from b towards a
};

struct TriggerEvent {
    float fraction = 1; // share of the step at which the volume was entered
    EventSide trigger, other;
};

/// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB, written page by
/// page when a world is built). Our scenes peak near 30 of each, ten balls in flight at a few dozen; past
/// its pools Bullet takes from the heap, so this only bounds what is reserved up front.
inline btDefaultCollisionConstructionInfo CollisionPools() {
    constexpr int POOLED = 128;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = POOLED;
    info.m_defaultMaxCollisionAlgorithmPoolSize = POOLED;
    return info;
}

} // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(Engine& engine);
    ~Impl();

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& r);
    void Unregister(Rigidbody& r);
    void Register(HingeJoint& h);
    void Unregister(HingeJoint& h);
    /// The registered body that moves a solid collider on this object: the nearest up the hierarchy.
    detail::BodyState* ResolveBody(const GameObject& object) const;

    /// Reconciles Bullet with the scene; with stepping, also prepares forces for a step of dt.
    void Reconcile(bool stepping, float dt);
    void Step(float dt);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       bool hitTriggers);

    // Reconcile parts (PhysicsWorldReconcile.cpp).
    void ReconcileColliders();
    void ReconcileStandalone(detail::ColliderState& c);
    void ReconcileBody(detail::BodyState& b);
    void BuildBody(detail::BodyState& b);
    void ReconcileHinge(detail::HingeState& h);
    void BuildConstraint(detail::HingeState& h, btRigidBody& own, btRigidBody* connected);
    /// The hinge's spring for the coming step, as an angular impulse.
    void DriveHinge(detail::HingeState& h, float dt);
    void PrepareStep(detail::BodyState& b, float dt);
    void AdvanceToImpact(detail::BodyState& b, float dt);
    void WriteBack();
    void RemoveStandalone(detail::ColliderState& c);
    void RemoveConstraint(detail::HingeState& h);
    void RemoveBody(detail::BodyState& b);

    // Events (PhysicsWorldEvents.cpp).
    void CollectContacts(std::vector<detail::ContactEvent>& out);
    void CollectTriggerEntries(std::vector<detail::TriggerEvent>& out);
    void Deliver(const std::vector<detail::ContactEvent>& contacts,
                 const std::vector<detail::TriggerEvent>& triggers);

    Engine& engine;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    btDefaultCollisionConfiguration configuration{detail::CollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // Registered components, in registration order (which keeps stepping deterministic).
    std::vector<std::shared_ptr<detail::ColliderState>> colliders;
    std::vector<std::shared_ptr<detail::BodyState>> bodies;
    std::vector<std::shared_ptr<detail::HingeState>> hinges;
    std::unordered_map<const GameObject*, detail::BodyState*> bodyByObject;
    // Shapes replaced during a reconcile, kept until every body let go of them.
    std::vector<std::unique_ptr<btConvexShape>> retiredShapes;

    using Pair = std::pair<ObjectId, ObjectId>;
    // Sorted and without repeats: looked up by binary search.
    std::vector<Pair> touching;      // solid contacts after the last step (lower id first)
    std::vector<Pair> insideTrigger; // (trigger, collider) overlapping after the last step

    // Working lists of a step, kept from step to step so that stepping allocates nothing once they have
    // grown to the scene.
    std::vector<Pair> stepPairs;
    std::vector<std::pair<detail::ColliderState*, const detail::BodyState*>> stepTriggers;
    std::vector<detail::BodyState*> stepBodies;
    std::vector<detail::ContactEvent> stepContacts;
    std::vector<detail::TriggerEvent> stepEntries;
};

} // namespace engine
