#pragma once
// Rigid-body physics of the engine, on Bullet (Bullet's types never leave engine/physics).
// Units: metres, kilograms, seconds; world space unless a field says local.
//
// A collider on an object makes it take part in physics: static (no Rigidbody on the object or its
// ancestors; it follows its Transform, read before every step), or part of the dynamic or kinematic body
// of the nearest Rigidbody on the object or its ancestors. Shapes scale by the object's world scale.
// A trigger collider detects entries but never pushes; it is always a volume of its own that follows its
// Transform, even below a Rigidbody.
// Events, delivered after each physics step on the main thread, to the enabled components of the
// collider's object and, when different, of its Rigidbody's object:
//   OnTriggerEnter(other)   when a Rigidbody's collider enters a trigger: once per overlap (leaving and
//                           entering again reports again), in the order the volumes were crossed;
//   OnCollisionEnter(coll)  when a solid contact between two colliders begins.
// Bodies are swept against triggers, so a fast ball crossing a thin volume in one step still enters it,
// and small fast bodies are swept against solids (continuous collision), so they never pass through.
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Rigidbody;
class Collider;

namespace detail {
// Bullet-side state of the components, defined inside engine/physics.
struct ColliderState;
struct BodyState;
struct HingeState;
} // namespace detail

enum class ForceMode {
    Force,          ///< newtons, applied over the next physics step
    Impulse,        ///< newton-seconds, applied at once
    VelocityChange, ///< m/s, applied at once, mass ignored
    Acceleration    ///< m/s², over the next physics step, mass ignored
};

/// Handed to OnCollisionEnter.
struct Collision {
    Collider* collider = nullptr;     ///< the other object's collider
    GameObject* gameObject = nullptr; ///< the other collider's Rigidbody object, else its own object
    glm::vec3 relativeVelocity{0.0f}; ///< velocity of the other body relative to this one before contact
    glm::vec3 point{0.0f};            ///< the contact point on the other collider's surface
    glm::vec3 normal{0.0f};           ///< contact normal, pointing towards this object
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};  ///< where the ray enters the collider
    glm::vec3 normal{0.0f}; ///< surface normal there, unit length
    float distance = 0;     ///< metres from the ray's origin
};

class Collider : public Component {
public:
    bool isTrigger = false;
    /// 0..1. The bounciness of a contact is the average of the two colliders'.
    float bounciness = 0.0f;
    float friction = 0.6f;
    /// Centre of the shape in the object's local axes.
    glm::vec3 center{0.0f};

    /// Clamped to 0..1; applies to contacts that begin afterwards.
    void SetBounciness(float b);
    /// Clamped to >= 0; the friction of a contact is the average of the two colliders'.
    void SetFriction(float f);
    /// The Rigidbody that moves this collider (on the object or an ancestor); null for a static collider
    /// and for a trigger, which always follows its own Transform.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::shared_ptr<detail::ColliderState> state_;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f; ///< local units, scaled by the object's largest world scale axis
    /// World centre of the sphere.
    glm::vec3 worldCenter() const;
    /// World radius (radius times the largest world scale axis).
    float worldRadius() const;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f}; ///< full extents, local units
};

/// Axis along the object's local y; the radius scales by the larger of the x and z world scales.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f; ///< end to end, caps included
};

/// Axis along the object's local y; the radius scales by the larger of the x and z world scales.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
};

/// Makes its object's colliders, and the non-trigger colliders of its child objects, one moving body.
/// A dynamic body's pose is written to the Transform after every step; a kinematic body follows its
/// Transform. Setting the Transform of a dynamic body moves (teleports) it. The body's centre of mass is
/// the object's origin. Bodies never sleep.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f; ///< kg, > 0
    bool isKinematic = false;
    bool useGravity = true;
    /// false: the body still meets triggers and reports its collisions, but pushes nothing and is
    /// pushed by nothing (a copy that only shows where another simulation moved it).
    bool contactResponse = true;
    float drag = 0.0f;         ///< 1/s: each step v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f; ///< 1/s, likewise for the angular velocity
    /// A force (newtons, world axes) that stays on every step until changed.
    glm::vec3 constantForce{0.0f};

    /// m/s, world axes.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    /// rad/s, world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    /// Refused (logged) unless m is a positive number.
    void SetMass(float m);
    void SetKinematic(bool kinematic);
    /// World axes. Force and Acceleration act over the next physics step only (add them every step for a
    /// continuous push); Impulse and VelocityChange change the velocity at once. Ignored while kinematic.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// As AddForce, about the centre of mass (N·m, N·m·s, rad/s or rad/s²).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    std::shared_ptr<detail::BodyState> state_;
};

/// Spring of a hinge: pulls the hinge angle towards targetPosition (degrees).
struct JointSpring {
    float spring = 0.0f; ///< stiffness, N·m per radian
    float damper = 0.0f; ///< N·m·s per radian
    float targetPosition = 0.0f;
};

/// Hinges this object's Rigidbody to connectedBody (or to the world when empty) about axis
/// (local axes) through anchor (local point). The pose when the joint is made is its zero angle; the joint
/// is made again from the current pose when it is re-enabled or its body was moved through its Transform.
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
    /// Current angle in degrees, positive by the right-hand rule about axis; 0 while no joint runs.
    float angle() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::shared_ptr<detail::HingeState> state_;
};

/// A sphere a cloth collides with (world centre and radius read every step).
struct ClothSphereCollider {
    Ref<SphereCollider> first;
};

/// A rectangular cloth (a net, a flag) of particles on a grid in the object's local x-y plane, centred on
/// the origin with row 0 at the top (+y), pinned along the rows marked in pinnedRows; driven by the world
/// gravity, externalAcceleration and randomAcceleration, and pushed out of its sphere colliders.
/// A Verlet cloth of its own, stepped in FixedUpdate; pinned particles follow the object's pose. It only
/// shows in the picture, so it stands still while no frames are shown (Engine::framesShown).
class Cloth : public Component {
public:
    int columns = 8;
    int rows = 8;
    glm::vec2 size{1.0f, 1.0f};     ///< local units
    std::vector<int> pinnedRows{0}; ///< rows held in place (0 is the top row)
    /// Wrap the columns round a cylinder of this radius instead of a flat sheet (a net); 0 = flat.
    float tubeRadiusTop = 0.0f, tubeRadiusBottom = 0.0f;
    glm::vec3 externalAcceleration{0.0f}; ///< world axes
    glm::vec3 randomAcceleration{0.0f};   ///< scale of a random acceleration per axis, redrawn every step
    float stiffness = 0.9f;               ///< 0..1, share of a stretch corrected per solver pass
    float damping = 0.02f;                ///< 0..1, share of the particle velocity lost per step
    std::vector<ClothSphereCollider> sphereColliders;

    /// Particle positions, world space, row-major (rows × columns).
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    /// At rest and left alone: it has settled, no random push moves it, and since it settled neither its
    /// object nor its acceleration moved and no sphere collider came near. A resting cloth skips its
    /// steps, as nothing would move.
    bool resting() const { return resting_; }
    /// Puts every particle back at its rest position in the object's current pose (also rebuilds the grid
    /// after a change of columns, rows, size or tube radii).
    void ResetToPose();

    void OnEnable() override;
    void FixedUpdate() override;

private:
    // A distance constraint between two particles; its rest length is restDelta scaled by the object's
    // current world scale, so a cloth scaled with its hoop keeps its shape.
    struct Link {
        int a, b;
        glm::vec3 restDelta;
    };
    void Step(float dt);
    void SolveLinks(const glm::vec3& scale);
    void PushOutOfSpheres();
    /// A pinned particle's place differs from where the object now holds it, or a sphere is near.
    bool Disturbed(const glm::mat4& toWorld) const;
    /// Counts the steps in which nothing moved and lays the cloth to rest after enough of them.
    void SettleAfterStep(const glm::vec3& acceleration);

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> previous_;
    std::vector<glm::vec3> rest_; // local
    std::vector<bool> pinned_;
    std::vector<Link> links_;
    std::vector<float> restLengths_; // of the links at restScale_, the world scale they were worked out for
    glm::vec3 restScale_{0.0f};
    Random random_;
    bool seeded_ = false;
    bool resting_ = false;
    int quietSteps_ = 0;
    glm::vec3 restingAcceleration_{0.0f};
    // A sphere round the particles when it came to rest, world space: a collider that comes near it wakes
    // the cloth.
    glm::vec3 restingCentre_{0.0f};
    float restingRadius_ = 0.0f;
};

/// The physics world of an Engine: Engine::System<PhysicsWorld>().
class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// m/s², world axes; (0, -9.81, 0) at start.
    glm::vec3 gravity() const;
    /// Refused (logged) unless every component is a number.
    void SetGravity(const glm::vec3& g);
    /// Longest ray cast; a longer or infinite maxDistance is cut to it.
    static constexpr float MAX_RAY_DISTANCE = 10000.0f;
    /// Every hit along the ray within maxDistance (metres; direction need not be unit length), nearest
    /// first, one per collider; triggers only when hitTriggers. Empty (logged) for a zero direction.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       bool hitTriggers = false) const;

    void FixedStep(float dt) override;

    /// The Bullet side; defined and used only inside engine/physics.
    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
