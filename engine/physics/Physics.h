#pragma once
// Rigid-body physics of the engine, on Bullet (Bullet's types never leave engine/physics).
// Units: metres, kilograms, seconds; world space unless a field says local.
//
// A collider on an object makes it take part in physics: static (no Rigidbody on the object or its
// ancestors), dynamic or kinematic (with a Rigidbody on the same object; colliders on child objects of a
// Rigidbody join its compound shape). A trigger collider detects entries but never pushes.
// Events, delivered after each physics step on the main thread:
//   OnTriggerEnter(other)   on the components of both objects when one enters the other's trigger;
//   OnCollisionEnter(coll)  on the components of both objects when a solid contact begins.
// Fast bodies are swept against triggers, so a ball crossing a thin volume in one step still enters it.
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Rigidbody;
class Collider;

enum class ForceMode {
    Force,          ///< newtons, applied over the next physics step
    Impulse,        ///< newton-seconds, applied at once
    VelocityChange, ///< m/s, applied at once, mass ignored
    Acceleration    ///< m/s², over the next physics step, mass ignored
};

/// Handed to OnCollisionEnter.
struct Collision {
    Collider* collider = nullptr;      ///< the other object's collider
    GameObject* gameObject = nullptr;  ///< the other object
    glm::vec3 relativeVelocity{0.0f};  ///< velocity of the other body relative to this one at contact
    glm::vec3 point{0.0f};             ///< a contact point
    glm::vec3 normal{0.0f};            ///< contact normal, pointing towards this object
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    /// 0..1. The bounciness of a contact is the average of the two colliders'.
    float bounciness = 0.0f;
    float friction = 0.6f;
    /// Centre of the shape in the object's local axes.
    glm::vec3 center{0.0f};

    void SetBounciness(float b);
    void SetFriction(float f);
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class PhysicsWorld;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f; ///< local units, scaled by the object's largest world scale axis
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f}; ///< full extents, local units
};

/// Axis along the object's local y.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f; ///< end to end, caps included
};

/// Axis along the object's local y.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    void SetMass(float m);
    void SetKinematic(bool kinematic);
    /// Force applies over the next step only (call every step for a continuous force).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// A force that stays on every step until changed (Unity's ConstantForce).
    glm::vec3 constantForce{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

/// Spring of a hinge: pulls the hinge angle towards targetPosition (degrees).
struct JointSpring {
    float spring = 0.0f; ///< stiffness, N·m per radian
    float damper = 0.0f; ///< N·m·s per radian
    float targetPosition = 0.0f;
};

/// Hinges this object's Rigidbody to connectedBody (or to the world when empty) about axis
/// (local axes) through anchor (local point).
class HingeJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool useSpring = true;
    JointSpring spring;
    bool useLimits = false;
    float minAngle = -30.0f, maxAngle = 30.0f; ///< degrees

    /// Applies a changed spring to the running joint.
    void SetSpring(const JointSpring& s);
    /// Current angle in degrees.
    float angle() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

/// A sphere a cloth collides with (world centre and radius read every step).
struct ClothSphereCollider {
    Ref<SphereCollider> first;
};

/// A rectangular cloth (a net, a flag) of particles on a grid in the object's local x-y plane, pinned
/// along the rows marked in pinnedRows; driven by gravity, externalAcceleration and randomAcceleration.
class Cloth : public Component {
public:
    int columns = 8;
    int rows = 8;
    glm::vec2 size{1.0f, 1.0f};       ///< local units
    std::vector<int> pinnedRows{0};   ///< rows held in place (0 is the top row)
    /// Wrap the columns round a cylinder of this radius instead of a flat sheet (a net); 0 = flat.
    float tubeRadiusTop = 0.0f, tubeRadiusBottom = 0.0f;
    glm::vec3 externalAcceleration{0.0f}; ///< world axes
    glm::vec3 randomAcceleration{0.0f};   ///< scale of a random acceleration per axis, redrawn every step
    float stiffness = 0.9f;
    float damping = 0.02f;
    std::vector<ClothSphereCollider> sphereColliders;

    /// Particle positions, world space, row-major (rows × columns).
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    /// Puts every particle back at its rest position in the object's current pose.
    void ResetToPose();

    void OnEnable() override;
    void FixedUpdate() override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> previous_;
    std::vector<glm::vec3> rest_; // local
};

/// The physics world of an Engine: Engine::System<PhysicsWorld>().
class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    /// Every hit along the ray within maxDistance, nearest first; triggers only when hitTriggers.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       bool hitTriggers = false) const;

    void FixedStep(float dt) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
