/*
 * Runs the physics step and ray casts on a Bullet world that mirrors the scene's colliders,
 * rigidbodies and hinges. Registering a component only files its shared state; Reconcile, which
 * both Step and RaycastAll call first, brings Bullet up to date. Step then simulates, writes poses
 * back, and collects contacts and trigger entries before any handler runs. Bullet shapes carry a
 * ColliderState as user pointer, which leads from a contact or ray hit back to the collider.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bullet multiplies the two objects' restitution and friction; contacts here use the average of the two
// colliders' values, looked up per compound child so a body's colliders keep their own materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    // Without a live collider on both sides Bullet's own values stay. Otherwise friction 0.2
    // against 0.6 gives 0.4, where a product would give 0.12, and bounciness 1.5 is clamped to 1
    // before averaging.
    auto* a = static_cast<const detail::ColliderState*>(w0->getCollisionShape()->getUserPointer());
    auto* b = static_cast<const detail::ColliderState*>(w1->getCollisionShape()->getUserPointer());
    if (a && b && a->collider && b->collider) {
        auto bounce = [](const Collider& c) { return std::clamp(c.bounciness, 0.0f, 1.0f); };
        auto grip = [](const Collider& c) { return std::max(c.friction, 0.0f); };
        cp.m_combinedRestitution = 0.5f * (bounce(*a->collider) + bounce(*b->collider));
        cp.m_combinedFriction = 0.5f * (grip(*a->collider) + grip(*b->collider));
    }
    return true;
}

// Every hit along a ray, with the compound child that was hit.
struct AllHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 normal;
    };
    explicit AllHits(bool triggers) : triggers(triggers) {
        // The default sub-simplex cast is centimetres off at a few metres; GJK hits the faces.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child index in m_triangleIndex; a single shape has no
        // local info and gets -1, which ColliderAt ignores for such shapes.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, child, float(r.m_hitFraction), n});
        return m_closestHitFraction; // unchanged, so farther hits keep coming
    }

    bool triggers;
    std::vector<Hit> hits;
};

} // namespace

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    // The callback is one global shared by every world in the process; that works because
    // CombineMaterials reads only what it is passed and keeps no state.
    gContactAddedCallback = CombineMaterials;
    world.setGravity(detail::ToBt(gravity));
    btContactSolverInfo& info = world.getSolverInfo();
    // Push penetrations apart without adding velocity, so a bounce keeps exactly its restitution.
    info.m_splitImpulse = 1;
    // Bullet splits the impulse only for penetrations deeper than this threshold. Its default of
    // -0.04 would leave shallower ones to be corrected through velocity.
    info.m_splitImpulsePenetrationThreshold = 0;
}

// Hinges go first because their constraints point at rigid bodies, then bodies, whose shapes the
// collider states own. The states are shared with the components and may outlive the world, so
// their world pointers are cleared.
PhysicsWorld::Impl::~Impl() {
    for (auto& h : hinges) {
        RemoveConstraint(*h);
        h->world = nullptr;
    }
    for (auto& b : bodies) {
        RemoveBody(*b);
        b->world = nullptr;
    }
    for (auto& c : colliders) {
        RemoveStandalone(*c);
        c->world = nullptr;
        c->body = nullptr;
    }
}

void PhysicsWorld::Impl::Register(Collider& c) {
    if (!c.state_) c.state_ = std::make_shared<detail::ColliderState>();
    detail::ColliderState& s = *c.state_;
    if (s.world) return;
    s.collider = &c;
    s.id = c.id();
    s.kind = detail::KindOf(c);
    s.world = this;
    colliders.push_back(c.state_);
}

// Needs an earlier Register, which makes state_. Clearing collider is what makes ColliderAt return
// null for a shape still built into a body.
void PhysicsWorld::Impl::Unregister(Collider& c) {
    detail::ColliderState& s = *c.state_;
    RemoveStandalone(s);
    // A body it belonged to notices the missing member at the next reconcile and rebuilds; until then
    // the body's built list keeps the shape alive.
    s.collider = nullptr;
    s.body = nullptr;
    s.world = nullptr;
    std::erase(colliders, c.state_);
}

void PhysicsWorld::Impl::Register(Rigidbody& r) {
    detail::BodyState& s = *r.state_;
    if (s.world) return;
    s.rigidbody = &r;
    s.id = r.id();
    s.world = this;
    bodies.push_back(r.state_);
    // With two Rigidbodies on one object the first registered keeps the entry, since try_emplace
    // leaves an existing one alone.
    bodyByObject.try_emplace(&r.gameObject(), &s);
}

// Joints are taken down before the body because a constraint keeps raw pointers to the bodies it
// links. Colliders then drop their pointer to this state, which may be freed once the component
// lets go.
void PhysicsWorld::Impl::Unregister(Rigidbody& r) {
    detail::BodyState& s = *r.state_;
    for (auto& h : hinges)
        if (h->constraint && (h->builtOwn == s.body.get() || h->builtConnected == s.body.get()))
            RemoveConstraint(*h);
    // Keep the motion, so that a body switched off and on again carries on.
    if (s.body) {
        s.stagedVelocity = detail::ToGlm(s.body->getLinearVelocity());
        s.stagedAngular = detail::ToGlm(s.body->getAngularVelocity());
    }
    RemoveBody(s);
    for (auto& c : colliders)
        if (c->body == &s) c->body = nullptr;
    s.world = nullptr;
    std::erase(bodies, r.state_);
    const GameObject* object = &r.gameObject();
    // Only the Rigidbody that holds the object's entry gives it up; the earliest registered one
    // left on the same object then takes over. The list was erased from first, so the search
    // cannot find the one leaving.
    if (auto it = bodyByObject.find(object); it != bodyByObject.end() && it->second == &s) {
        bodyByObject.erase(it);
        for (auto& other : bodies)
            if (&other->rigidbody->gameObject() == object) {
                bodyByObject.emplace(object, other.get());
                break;
            }
    }
}

void PhysicsWorld::Impl::Register(HingeJoint& h) {
    if (!h.state_) h.state_ = std::make_shared<detail::HingeState>();
    detail::HingeState& s = *h.state_;
    if (s.world) return;
    s.joint = &h;
    s.id = h.id();
    s.world = this;
    s.warned = false;
    hinges.push_back(h.state_);
}

void PhysicsWorld::Impl::Unregister(HingeJoint& h) {
    detail::HingeState& s = *h.state_;
    RemoveConstraint(s);
    s.world = nullptr;
    std::erase(hinges, h.state_);
}

// Starts at the object itself, so its own Rigidbody beats a parent's. Null means that no body
// moves the object.
detail::BodyState* PhysicsWorld::Impl::ResolveBody(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto it = bodyByObject.find(o); it != bodyByObject.end()) return it->second;
    return nullptr;
}

void PhysicsWorld::Impl::Step(float dt) {
    Reconcile(true, dt);
    // maxSubSteps 0: exactly one Bullet step of dt, no interpolation.
    world.stepSimulation(dt, 0);
    WriteBack();
    // Moved out while the handlers run, and back after, keeping their room.
    std::vector<detail::ContactEvent> contacts = std::move(stepContacts);
    std::vector<detail::TriggerEvent> entries = std::move(stepEntries);
    contacts.clear();
    entries.clear();
    // Contacts must be collected before trigger entries: VelocityAt measures from lastStepEnd,
    // which CollectTriggerEntries moves on to the new pose.
    CollectContacts(contacts);
    CollectTriggerEntries(entries);
    Deliver(contacts, entries);
    stepContacts = std::move(contacts);
    stepEntries = std::move(entries);
}

std::vector<RaycastHit> PhysicsWorld::Impl::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                       float maxDistance, bool hitTriggers) {
    if (!detail::IsFinite(origin) || !detail::IsFinite(direction) || glm::length(direction) < 1e-8f) {
        Log::Warning("Ray cast ignored: the origin or direction is not a usable vector");
        return {};
    }
    // Written as a negated comparison so that NaN is refused too; an infinite distance passes and
    // is capped by the next line.
    if (!(maxDistance > 0)) return {};
    const float length = std::min(maxDistance, MAX_RAY_DISTANCE);
    // Picks up scene changes made since the last step without preparing forces. rayTest finds
    // candidates through the broadphase, so the boxes must be refreshed as well.
    Reconcile(false, 0);
    world.updateAabbs();

    const glm::vec3 end = origin + glm::normalize(direction) * length;
    AllHits cb(hitTriggers);
    world.rayTest(detail::ToBt(origin), detail::ToBt(end), cb);

    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (const AllHits::Hit& h : cb.hits) {
        detail::ColliderState* c = detail::ColliderAt(*h.object, h.child);
        if (!c || !c->collider) continue;
        RaycastHit hit;
        hit.collider = c->collider;
        // The fraction runs over the capped length: 0.25 on a 10 unit ray is a distance of 2.5.
        hit.distance = h.fraction * length;
        hit.point = origin + (end - origin) * h.fraction;
        hit.normal = h.normal.length2() > 0 ? detail::ToGlm(h.normal.normalized()) : glm::vec3(0.0f);
        out.push_back(hit);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!detail::IsFinite(g)) {
        Log::Warning("Gravity not changed: not a number");
        return;
    }
    // The copy here is what gravity() returns and Bullet steps with its own, so both change
    // together.
    impl_->gravity = g;
    impl_->world.setGravity(detail::ToBt(g));
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, bool hitTriggers) const {
    return impl_->RaycastAll(origin, direction, maxDistance, hitTriggers);
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

} // namespace engine
