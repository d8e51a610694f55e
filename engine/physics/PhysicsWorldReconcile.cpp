#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::HingeState;
using detail::ToBt;
using detail::ToGlm;

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(glm::mat4(1.0f), t.localScale);
}

// Pose of a collider's centre in its body's frame (the body object's world position and rotation),
// from the local values between them, so it is exact and does not drift as the body moves. bodyScale:
// the body object's lossyScale.
btTransform PoseInBody(const GameObject& bodyObject, const glm::vec3& bodyScale, const Collider& c) {
    glm::mat4 chain(1.0f);
    glm::quat rotation(1, 0, 0, 0);
    for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->parent()) {
        chain = LocalMatrix(o->transform()) * chain;
        rotation = o->transform().localRotation * rotation;
    }
    glm::vec3 p = bodyScale * glm::vec3(chain * glm::vec4(c.center, 1.0f));
    return ToBt(p, glm::normalize(rotation));
}

// Every value PoseInBody works from, in order: the same values give the same pose.
void PoseInBodyInputs(const GameObject& bodyObject, const glm::vec3& bodyScale, const Collider& c,
                      std::vector<float>& out) {
    out.clear();
    const auto add = [&out](const float* v, int n) { out.insert(out.end(), v, v + n); };
    for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->parent()) {
        const Transform& t = o->transform();
        add(&t.localPosition.x, 3);
        add(&t.localRotation.x, 4);
        add(&t.localScale.x, 3);
    }
    add(&bodyScale.x, 3);
    add(&c.center.x, 3);
}

// Whether PoseInBodyInputs would give exactly stored, read in place: the check runs for every collider of
// a body every step, while the pose itself seldom needs working out again.
bool SamePoseInBodyInputs(const GameObject& bodyObject, const glm::vec3& bodyScale, const Collider& c,
                          const std::vector<float>& stored) {
    size_t at = 0;
    const auto same = [&](const float* v, size_t n) {
        if (at + n > stored.size() || std::memcmp(v, stored.data() + at, n * sizeof(float)) != 0)
            return false;
        at += n;
        return true;
    };
    for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->parent()) {
        const Transform& t = o->transform();
        if (!same(&t.localPosition.x, 3) || !same(&t.localRotation.x, 4) || !same(&t.localScale.x, 3))
            return false;
    }
    return same(&bodyScale.x, 3) && same(&c.center.x, 3) && at == stored.size();
}

bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

// Moment of inertia of a body about an axis through a point (the parallel-axis rule).
float AxisInertia(const btRigidBody& body, const btVector3& axis, const btVector3& point) {
    const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
    if (body.getInvMass() == 0 || std::abs(invInertia.determinant()) < 1e-20f) return 0;
    btVector3 r = body.getCenterOfMassPosition() - point;
    r -= axis * r.dot(axis);
    return axis.dot(invInertia.inverse() * axis) + r.length2() / body.getInvMass();
}

// Rotation taking unit vector a to unit vector b.
glm::quat RotationBetween(const glm::vec3& a, const glm::vec3& b) {
    float d = glm::dot(a, b);
    if (d > 0.999999f) return {1, 0, 0, 0};
    if (d < -0.999999f) {
        glm::vec3 side = std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(glm::cross(a, side)));
    }
    glm::vec3 c = glm::cross(a, b);
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

} // namespace

void PhysicsWorld::Impl::Reconcile(bool stepping, float dt) {
    for (auto& b : bodies) {
        b->members.clear();
        b->movedThroughTransform = false;
        b->objectScale = b->rigidbody->transform().lossyScale(); // the same for each of its colliders
    }
    ReconcileColliders();
    for (auto& b : bodies)
        ReconcileBody(*b);
    for (auto& h : hinges)
        ReconcileHinge(*h);
    retiredShapes.clear();
    if (!stepping) return;
    for (auto& b : bodies)
        PrepareStep(*b, dt);
    for (auto& h : hinges)
        DriveHinge(*h, dt);
    world.updateAabbs(); // the sweeps below look objects up in the broadphase
    for (auto& b : bodies)
        AdvanceToImpact(*b, dt);
}

void PhysicsWorld::Impl::ReconcileColliders() {
    for (auto& state : colliders) {
        ColliderState& c = *state;
        Collider& collider = *c.collider;
        const glm::vec3 size = detail::SizeOf(collider, c.kind);
        const glm::vec3 scale = collider.transform().lossyScale();
        if (!c.shape || !SameBits(size, c.describedSize) || !SameBits(scale, c.describedScale)) {
            bool invalid = false;
            const detail::ShapeDesc desc = detail::DescribeShape(collider, c.kind, scale, invalid);
            if (invalid && !c.warnedSize) {
                Log::Warning("Collider on '" + collider.name() +
                             "' has no usable size; it acts as a 0.1 mm shape");
                c.warnedSize = true;
            }
            c.describedSize = size;
            c.describedScale = scale;
            if (!c.shape || !(desc == c.desc)) {
                RemoveStandalone(c);
                // A body may still hold the old shape until it is rebuilt below.
                if (c.shape) retiredShapes.push_back(std::move(c.shape));
                c.shape = detail::BuildShape(desc);
                c.shape->setUserPointer(&c);
                c.desc = desc;
            }
        }
        c.body = collider.isTrigger ? nullptr : ResolveBody(collider.gameObject());
        if (c.body) {
            RemoveStandalone(c);
            const GameObject& bodyObject = c.body->rigidbody->gameObject();
            const glm::vec3& bodyScale = c.body->objectScale;
            if (!SamePoseInBodyInputs(bodyObject, bodyScale, collider, c.inBodyInputs)) {
                PoseInBodyInputs(bodyObject, bodyScale, collider, c.inBodyInputs);
                c.inBody = PoseInBody(bodyObject, bodyScale, collider);
            }
            c.body->members.push_back(state);
        } else {
            ReconcileStandalone(c);
        }
    }
}

void PhysicsWorld::Impl::ReconcileStandalone(ColliderState& c) {
    const bool trigger = c.collider->isTrigger;
    if (c.object && c.objectIsTrigger != trigger) RemoveStandalone(c);
    const Transform& t = c.collider->transform();
    const uint64_t generation = t.worldGeneration();
    if (c.object && generation == c.standaloneGeneration && SameBits(c.collider->center, c.standaloneCenter))
        return;
    c.standaloneGeneration = generation;
    c.standaloneCenter = c.collider->center;
    const btTransform pose = ToBt(t.TransformPoint(c.collider->center), t.rotation());
    if (c.object) {
        if (!(c.object->getWorldTransform() == pose)) c.object->setWorldTransform(pose);
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(pose);
    c.object->setUserPointer(&c);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.objectIsTrigger = trigger;
    // Triggers pair with nothing in the broadphase: their entries are found by sweeping the bodies.
    if (trigger)
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::SensorTrigger, 0);
    else
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& c) {
    if (!c.object) return;
    world.removeCollisionObject(c.object.get());
    c.object.reset();
}

void PhysicsWorld::Impl::ReconcileBody(BodyState& b) {
    Rigidbody& rb = *b.rigidbody;
    if (std::isfinite(rb.mass) && rb.mass > 0) {
        b.validMass = rb.mass;
    } else if (!b.warnedMass) {
        Log::Warning("Rigidbody on '" + rb.name() + "' has a mass that is not a positive number; it keeps " +
                     std::to_string(b.validMass) + " kg");
        b.warnedMass = true;
    }
    const bool kinematic = rb.isKinematic;
    bool rebuild = !b.body || kinematic != b.builtKinematic || rb.contactResponse != b.builtContactResponse ||
                   (!kinematic && b.validMass != b.builtMass) || b.members.size() != b.built.size();
    for (size_t i = 0; !rebuild && i < b.members.size(); ++i)
        rebuild = b.members[i] != b.built[i] || !(b.members[i]->inBody == b.builtPoses[i]) ||
                  b.members[i]->shape.get() != b.builtShapes[i];
    if (rebuild) BuildBody(b);

    const Transform& t = rb.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (kinematic) {
        // Bullet derives the kinematic velocity from this move over the next step.
        b.body->setWorldTransform(ToBt(p, q));
    } else if (p != b.seenPosition || q != b.seenRotation) {
        // Moved through its Transform: teleport, keeping the velocity, and sweep nothing on the way.
        const btTransform pose = ToBt(p, q);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.lastStepEnd = pose;
        b.movedThroughTransform = true;
    }
    b.seenPosition = p;
    b.seenRotation = q;
}

void PhysicsWorld::Impl::BuildBody(BodyState& b) {
    Rigidbody& rb = *b.rigidbody;
    const bool kinematic = rb.isKinematic;
    const bool existed = b.body != nullptr;
    const bool wasKinematic = b.builtKinematic;
    if (existed) world.removeRigidBody(b.body.get());

    // A single centred shape is used as it is (continuous collision needs a convex body shape);
    // anything else becomes a compound.
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    const bool single = b.members.size() == 1 && b.members[0]->inBody == btTransform::getIdentity();
    if (single) {
        shape = b.members[0]->shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(true, int(b.members.size()));
        for (auto& m : b.members)
            compound->addChildShape(m->inBody, m->shape.get());
        shape = compound.get();
    }
    const float mass = kinematic ? 0.0f : b.validMass;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (b.members.empty())
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f); // a 10 cm ball
        else if (b.members.size() == 1)
            b.members[0]->shape->calculateLocalInertia(mass, inertia);
        else
            compound->calculateLocalInertia(mass, inertia);
    }

    if (!existed) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        const Transform& t = rb.transform();
        b.seenPosition = t.position();
        b.seenRotation = t.rotation();
        const btTransform pose = ToBt(b.seenPosition, b.seenRotation);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.lastStepEnd = pose;
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound); // after the body let go of the old one

    int flags = b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.contactResponse)
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->updateInertiaTensor();
    b.body->setActivationState(DISABLE_DEACTIVATION);

    if (kinematic != wasKinematic || !existed) {
        // A body changing between kinematic and dynamic starts at rest; a new dynamic body takes the
        // velocity given before it existed.
        btVector3 v(0, 0, 0), w(0, 0, 0);
        if (!existed && !kinematic) {
            v = ToBt(b.stagedVelocity);
            w = ToBt(b.stagedAngular);
        }
        b.body->setLinearVelocity(v);
        b.body->setAngularVelocity(w);
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        if (!kinematic) b.body->applyTorqueImpulse(ToBt(b.stagedTorqueImpulse));
        b.stagedVelocity = b.stagedAngular = b.stagedTorqueImpulse = glm::vec3(0.0f);
    }

    // Continuous collision (AdvanceToImpact) for a single convex shape.
    b.sweepRadius = !kinematic && single ? detail::InnerRadius(b.members[0]->desc) : 0.0f;

    world.addRigidBody(b.body.get());
    b.built = b.members;
    b.builtPoses.clear();
    b.builtShapes.clear();
    for (auto& m : b.members) {
        b.builtPoses.push_back(m->inBody);
        b.builtShapes.push_back(m->shape.get());
    }
    b.builtKinematic = kinematic;
    b.builtContactResponse = rb.contactResponse;
    b.builtMass = mass;
}

void PhysicsWorld::Impl::RemoveBody(BodyState& b) {
    if (b.body) world.removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.members.clear();
    b.built.clear();
    b.builtPoses.clear();
    b.builtShapes.clear();
    b.builtKinematic = false;
}

void PhysicsWorld::Impl::PrepareStep(BodyState& b, float dt) {
    const Rigidbody& rb = *b.rigidbody;
    const bool dynamic = b.dynamic();
    if (dynamic) {
        btRigidBody& body = *b.body;
        b.preVelocity = ToGlm(body.getLinearVelocity());
        b.preAngular = ToGlm(body.getAngularVelocity());
        body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        if (std::isfinite(rb.drag) && rb.drag > 0)
            body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag * dt));
        if (std::isfinite(rb.angularDrag) && rb.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag * dt));

        glm::vec3 force = b.force + b.acceleration * b.validMass;
        if (detail::IsFinite(rb.constantForce)) force += rb.constantForce;
        body.applyCentralForce(ToBt(force));
        btVector3 torque = ToBt(b.torque);
        const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
        if (b.angularAcceleration != glm::vec3(0.0f) && std::abs(invInertia.determinant()) > 1e-12f)
            torque += invInertia.inverse() * ToBt(b.angularAcceleration);
        body.applyTorque(torque);
    }
    // Forces of one step are spent whether or not the body could take them.
    b.force = b.torque = b.acceleration = b.angularAcceleration = glm::vec3(0.0f);
}

// Bullet's own continuous collision stops a fast body with a look-ahead contact that has no restitution,
// so a fast ball would not bounce off a backboard. Instead, a body about to move more than half its
// inner radius this step is swept along that move; if it would hit something solid it is moved up to
// the hit (a twentieth of its radius in) before the step, and the step's ordinary contact then stops or
// bounces it with the right restitution.
void PhysicsWorld::Impl::AdvanceToImpact(BodyState& b, float dt) {
    if (b.sweepRadius <= 0 || !b.dynamic()) return;
    btRigidBody& body = *b.body;
    // Bullet's integration: v' = v + (F / m + g) dt, x' = x + v' dt.
    const btVector3 v =
        body.getLinearVelocity() + (body.getTotalForce() * body.getInvMass() + body.getGravity()) * dt;
    const btVector3 motion = v * dt;
    const float distance = motion.length();
    if (distance <= 0.5f * b.sweepRadius) return;

    struct ApproachingHit : btCollisionWorld::ConvexResultCallback {
        const btCollisionObject* self = nullptr;
        btVector3 motion;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && o->hasContactResponse() && ConvexResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            // Something it already touches and is not closing in on does not stop it.
            if (n.dot(motion) < 0) m_closestHitFraction = r.m_hitFraction;
            return m_closestHitFraction;
        }
    } hit;
    hit.self = &body;
    hit.motion = motion;
    const btTransform from = body.getWorldTransform();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    world.convexSweepTest(static_cast<const btConvexShape*>(body.getCollisionShape()), from, to, hit);
    if (!hit.hasHit()) return;
    const float travel = std::min(distance, hit.m_closestHitFraction * distance + 0.05f * b.sweepRadius);
    btTransform at = from;
    at.setOrigin(from.getOrigin() + motion * (travel / distance));
    body.setWorldTransform(at);
    body.setInterpolationWorldTransform(at);
}

void PhysicsWorld::Impl::WriteBack() {
    // Parents first, so that a body below another body is placed after its parent moved.
    std::vector<BodyState*>& order = stepBodies;
    order.clear();
    for (auto& b : bodies)
        if (b->dynamic()) order.push_back(b.get());
    std::stable_sort(order.begin(), order.end(), [](const BodyState* a, const BodyState* b) {
        return Depth(a->rigidbody->gameObject()) < Depth(b->rigidbody->gameObject());
    });
    for (BodyState* b : order) {
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = b->rigidbody->transform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(glm::normalize(ToGlm(pose.getRotation())));
        b->seenPosition = t.position();
        b->seenRotation = t.rotation();
    }
}

void PhysicsWorld::Impl::ReconcileHinge(HingeState& h) {
    HingeJoint& joint = *h.joint;
    BodyState* own = nullptr;
    // The first of the object's Rigidbodies that is in this world (a destroyed one has left it).
    for (const auto& component : joint.gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(component.get());
            rb && rb->state_->world == this && rb->state_->body) {
            own = rb->state_.get();
            break;
        }
    if (!own) {
        if (!h.warned) {
            Log::Warning("HingeJoint on '" + joint.name() +
                         "' has no enabled Rigidbody on its object; it holds nothing");
            h.warned = true;
        }
        RemoveConstraint(h);
        return;
    }
    // A connected body that is gone or switched off leaves the joint hinged to the world.
    BodyState* connected = nullptr;
    if (Rigidbody* other = joint.connectedBody.get())
        if (other->state_->world == this && other->state_->body && other->state_.get() != own)
            connected = other->state_.get();
    btRigidBody* connectedBody = connected ? connected->body.get() : nullptr;

    const bool moved = own->movedThroughTransform || (connected && connected->movedThroughTransform);
    const bool same = h.constraint && h.builtOwn == own->body.get() && h.builtConnected == connectedBody &&
                      h.builtAnchor == joint.anchor && h.builtAxis == joint.axis &&
                      h.builtLimits == joint.useLimits && h.builtMin == joint.minAngle &&
                      h.builtMax == joint.maxAngle;
    if (!same || moved) {
        RemoveConstraint(h);
        BuildConstraint(h, *own->body, connectedBody);
    }
}

void PhysicsWorld::Impl::BuildConstraint(HingeState& h, btRigidBody& own, btRigidBody* connected) {
    HingeJoint& joint = *h.joint;
    glm::vec3 axis = joint.axis;
    if (!detail::IsFinite(axis) || glm::length(axis) < 1e-6f) {
        if (!h.warned) {
            Log::Warning("HingeJoint on '" + joint.name() + "' has no usable axis; it turns about local x");
            h.warned = true;
        }
        axis = {1, 0, 0};
    }
    // The constraint's free rotation is about its frame's x axis; the frame sits at the anchor.
    const glm::quat frameRotation = RotationBetween({1, 0, 0}, glm::normalize(axis));
    const glm::vec3 anchor = joint.transform().lossyScale() * joint.anchor;
    const btTransform frameInOwn = ToBt(anchor, frameRotation);
    // The other side is body A, so that the angle is this body's turn relative to it.
    if (connected) {
        const btTransform frameInConnected =
            connected->getWorldTransform().inverse() * own.getWorldTransform() * frameInOwn;
        h.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*connected, own, frameInConnected,
                                                                        frameInOwn, RO_XYZ);
    } else {
        h.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(own, frameInOwn, RO_XYZ);
    }
    btGeneric6DofSpring2Constraint& c = *h.constraint;
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    if (joint.useLimits) {
        c.setAngularLowerLimit(btVector3(glm::radians(joint.minAngle), 0, 0));
        c.setAngularUpperLimit(btVector3(glm::radians(joint.maxAngle), 0, 0));
    } else {
        // Lower above upper leaves the hinge axis free.
        c.setAngularLowerLimit(btVector3(1, 0, 0));
        c.setAngularUpperLimit(btVector3(-1, 0, 0));
    }
    world.addConstraint(&c, true);
    h.builtOwn = &own;
    h.builtConnected = connected;
    h.builtAnchor = joint.anchor;
    h.builtAxis = joint.axis;
    h.builtLimits = joint.useLimits;
    h.builtMin = joint.minAngle;
    h.builtMax = joint.maxAngle;
}

void PhysicsWorld::Impl::DriveHinge(HingeState& h, float dt) {
    const HingeJoint& joint = *h.joint;
    if (!h.constraint || !joint.useSpring) return;
    const JointSpring& s = joint.spring;
    if (!std::isfinite(s.spring) || !std::isfinite(s.damper) || !std::isfinite(s.targetPosition)) {
        if (!h.warned) {
            Log::Warning("Spring of '" + joint.name() + "' ignored: not a number");
            h.warned = true;
        }
        return;
    }
    const float k = std::max(s.spring, 0.0f), c = std::max(s.damper, 0.0f);
    btRigidBody& own = *h.builtOwn;
    btRigidBody* other = h.builtConnected;
    if ((k == 0 && c == 0) || own.getInvMass() == 0) return;

    btGeneric6DofSpring2Constraint& con = *h.constraint;
    con.calculateTransforms();
    const btVector3 axis = con.getCalculatedTransformA().getBasis().getColumn(0);
    const btVector3 anchor = con.getCalculatedTransformB().getOrigin();
    const bool otherMoves = other && other->getInvMass() > 0;
    const float ownInertia = AxisInertia(own, axis, anchor);
    const float inertia =
        otherMoves ? 1.0f / (1.0f / ownInertia + 1.0f / AxisInertia(*other, axis, anchor)) : ownInertia;
    if (!(inertia > 0) || !std::isfinite(inertia)) return;

    // Backward Euler on I θ'' = -k (θ - target) - c θ': stable for any stiffness, so a stiff rim spring
    // holds a small rim up at 50 steps a second.
    const float error =
        std::remainder(detail::HingeAngle(con) - glm::radians(s.targetPosition), glm::two_pi<float>());
    const float w =
        (own.getAngularVelocity() - (other ? other->getAngularVelocity() : btVector3(0, 0, 0))).dot(axis);
    const float w1 = (w - dt * k * error / inertia) / (1.0f + dt * c / inertia + dt * dt * k / inertia);
    // An angular impulse about the hinge: the joint turns it into rotation about its axis.
    const btVector3 impulse = axis * (inertia * (w1 - w));
    own.applyTorqueImpulse(impulse);
    if (otherMoves) other->applyTorqueImpulse(-impulse);
}

void PhysicsWorld::Impl::RemoveConstraint(HingeState& h) {
    if (!h.constraint) return;
    world.removeConstraint(h.constraint.get());
    h.constraint.reset();
    h.builtOwn = h.builtConnected = nullptr;
}

} // namespace engine
