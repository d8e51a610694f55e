/*
 * Turns the outcome of a Bullet step into collision and trigger events. CollectContacts reads the
 * contact manifolds and CollectTriggerEntries sweeps the bodies' colliders against the triggers;
 * both compare sorted id pairs with those of the previous step, so that only new pairs become
 * events. Deliver runs last, on finished lists, and Notify checks ids before following the stored
 * pointers, because handlers may destroy what an event names. Only bodies are tested against
 * triggers, so a static collider enters none.
 */
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TriggerProximity.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::EventSide;
using detail::Overlap;
using detail::ShapeKind;
using detail::ToBt;
using detail::ToGlm;

namespace detail {

// childIndex matters only for a compound: there -1 or an index past the last child gives null,
// while a single shape ignores it. A shape still built into a body after its collider unregistered
// also gives null.
ColliderState* ColliderAt(const btCollisionObject& object, int childIndex) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    auto* c = static_cast<ColliderState*>(shape->getUserPointer());
    return c && c->collider ? c : nullptr;
}

} // namespace detail

namespace {

// Linear velocity plus angular velocity crossed with the arm from the body's centre: spinning at
// (0, 0, 2) with an arm of (3, 0, 0) adds (0, 6, 0). A body not yet built counts as at rest.
glm::vec3 VelocityAt(const BodyState& b, const glm::vec3& point) {
    if (!b.body) return glm::vec3(0.0f);
    const glm::vec3 centre = ToGlm(b.lastStepEnd.getOrigin());
    // A dynamic body's velocity before the step is the one it hit with; a kinematic body's comes from
    // the move it just made.
    if (b.dynamic()) return b.preVelocity + glm::cross(b.preAngular, point - centre);
    return ToGlm(b.body->getLinearVelocity()) +
           glm::cross(ToGlm(b.body->getAngularVelocity()), point - centre);
}

// Stores ids beside the pointers so that Notify can tell what is gone. bodyObject stays null when
// the Rigidbody sits on the collider's own object, otherwise its components would be called twice.
// A collider without a body keeps zero velocity.
EventSide SideOf(const ColliderState& c, const glm::vec3& point) {
    EventSide s;
    s.collider = c.collider;
    s.colliderId = c.id;
    s.object = &c.collider->gameObject();
    s.objectId = s.object->id();
    if (c.body) {
        GameObject& bodyObject = c.body->rigidbody->gameObject();
        if (&bodyObject != s.object) {
            s.bodyObject = &bodyObject;
            s.bodyObjectId = bodyObject.id();
        }
        s.velocity = VelocityAt(*c.body, point);
    }
    return s;
}

// Only real penetration counts; surfaces that just meet, at distance 0, do not.
struct Penetration : btCollisionWorld::ContactResultCallback {
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < 0) found = true;
        return 0;
    }
};

struct FirstTouch : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }
};

bool AabbsOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                  const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

} // namespace

// Every touching pair goes into the new list, but only one missing from the previous list becomes
// an event, carrying its first qualifying point.
void PhysicsWorld::Impl::CollectContacts(std::vector<detail::ContactEvent>& out) {
    std::vector<Pair>& now = stepPairs;
    now.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!a->hasContactResponse() || !b->hasContactResponse()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Touching, or pushed apart this step before they met (Bullet's contacts look ahead).
            if (pt.getDistance() > 0 && pt.getAppliedImpulse() <= 0) continue;
            ColliderState* ca = detail::ColliderAt(*a, pt.m_index0);
            ColliderState* cb = detail::ColliderAt(*b, pt.m_index1);
            if (!ca || !cb) continue;
            // Lower id first, so a pair compares equal whichever body Bullet lists first: 7 and 3
            // give (3, 7). Inserting at the lower bound keeps the list sorted, which the binary
            // searches need.
            const Pair key = std::minmax(ca->id, cb->id);
            const auto at = std::lower_bound(now.begin(), now.end(), key);
            if (at != now.end() && *at == key) continue;
            now.insert(at, key);
            if (std::binary_search(touching.begin(), touching.end(), key)) continue;
            const glm::vec3 onA = ToGlm(pt.getPositionWorldOnA()), onB = ToGlm(pt.getPositionWorldOnB());
            out.push_back({SideOf(*ca, onA), SideOf(*cb, onB), onA, onB, ToGlm(pt.m_normalWorldOnB)});
        }
    }
    touching.swap(now);
}

void PhysicsWorld::Impl::CollectTriggerEntries(std::vector<detail::TriggerEvent>& out) {
    // Triggers follow their Transforms, which the bodies above them may just have moved. A trigger under
    // a body moves with it and is part of it: that body's own colliders never enter it.
    auto& triggers = stepTriggers;
    triggers.clear();
    for (auto& c : colliders)
        if (c->object && c->objectIsTrigger) {
            ReconcileStandalone(*c);
            triggers.emplace_back(c.get(), ResolveBody(c->collider->gameObject()));
        }

    std::vector<Pair>& inside = stepPairs;
    inside.clear();
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.body || b.built.empty() || triggers.empty()) continue;
        const btTransform& start = b.lastStepEnd;
        const btTransform& end = b.body->getWorldTransform();
        btVector3 minS, maxS, minE, maxE;
        b.body->getCollisionShape()->getAabb(start, minS, maxS);
        b.body->getCollisionShape()->getAabb(end, minE, maxE);
        // The joined box covers both ends of the move. A body going from x = -5 to 5 past a
        // trigger at 0 may miss it at either end, yet the joined box finds it.
        minS.setMin(minE);
        maxS.setMax(maxE);
        for (auto [t, carrier] : triggers) {
            if (carrier == &b) continue;
            btVector3 minT, maxT;
            t->shape->getAabb(t->object->getWorldTransform(), minT, maxT);
            if (!AabbsOverlap(minS, maxS, minT, maxT)) continue;
            const btTransform& volumePose = t->object->getWorldTransform();
            const float margin = t->shape->getMargin();
            for (auto& m : b.built) {
                if (!m->collider) continue;
                const btTransform from = start * m->inBody;
                const btTransform to = end * m->inBody;
                const Pair key{t->id, m->id};
                // Bullet's contact test and sweep only where the cheap tests cannot tell: first whether
                // anything of the collider's path came near, then where it ended.
                const bool clear = CannotTouch(t->desc, volumePose, SweptColliderBounds(m->desc, from, to));
                Overlap overlap = Overlap::No;
                if (!clear && m->desc.kind == ShapeKind::Sphere)
                    overlap =
                        SphereOverlap(t->desc, margin, volumePose, ToGlm(to.getOrigin()), m->desc.dims.x);
                else if (!clear && !CannotTouch(t->desc, volumePose, ColliderBounds(m->desc, to)))
                    overlap = Overlap::Unsure;
                if (overlap == Overlap::Unsure) {
                    // A temporary object with this member's shape alone, so that the answer is
                    // about one collider and not the whole compound.
                    btCollisionObject probe;
                    probe.setCollisionShape(m->shape.get());
                    probe.setWorldTransform(to);
                    Penetration penetration;
                    world.contactPairTest(&probe, t->object.get(), penetration);
                    overlap = penetration.found ? Overlap::Yes : Overlap::No;
                }
                const bool overlapping = overlap == Overlap::Yes;
                // Recorded before the early exit below, or a collider that stays inside would be
                // forgotten and enter again at a later step.
                if (overlapping) inside.push_back(key);
                // A collider that was inside already enters nothing, however it moved.
                if (std::binary_search(insideTrigger.begin(), insideTrigger.end(), key)) continue;
                // The sweep tells when in the step it entered, or that it went through.
                FirstTouch sweep;
                if (overlapping || !clear)
                    btCollisionWorld::objectQuerySingle(m->shape.get(), from, to, t->object.get(),
                                                        t->shape.get(), volumePose, sweep, 0);
                // A collider that passed right through is crossed but not overlapping: it gets an
                // event yet no entry in inside, so a later pass is reported again.
                const bool crossed = sweep.hasHit();
                if (overlapping || crossed) {
                    const glm::vec3 at = ToGlm(to.getOrigin());
                    out.push_back(
                        {crossed ? float(sweep.m_closestHitFraction) : 1.0f, SideOf(*t, at), SideOf(*m, at)});
                }
            }
        }
    }
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    insideTrigger.swap(inside);
    // Comes after the sweeps above, which start from the old pose, and covers bodies the loop
    // skipped, so that their next sweep starts from here.
    for (auto& b : bodies)
        if (b->body) b->lastStepEnd = b->body->getWorldTransform();
    std::stable_sort(
        out.begin(), out.end(),
        [](const detail::TriggerEvent& a, const detail::TriggerEvent& b) { return a.fraction < b.fraction; });
}

namespace {

// Calls fn on the enabled components of the side's object and of its Rigidbody's object, checking before
// each call that what the event names still exists (an earlier handler may have destroyed it).
template <class F> void Notify(Engine& engine, const EventSide& side, const EventSide& other, F&& fn) {
    for (auto [object, id] :
         {std::pair{side.object, side.objectId}, std::pair{side.bodyObject, side.bodyObjectId}}) {
        if (!object || !engine.IsAlive(id)) continue;
        // Handlers may add or remove components, so the calls run over a copy. Ids are copied too,
        // since a destroyed component can no longer be asked for its id.
        std::vector<std::pair<Component*, ObjectId>> receivers;
        for (auto& c : object->components())
            receivers.emplace_back(c.get(), c->id());
        for (auto [component, componentId] : receivers) {
            // Once the other side is gone nobody further is told, hence return and not continue.
            if (!engine.IsAlive(other.colliderId) || !engine.IsAlive(other.objectId)) return;
            if (engine.IsAlive(componentId) && component->isActiveAndEnabled()) fn(*component);
        }
    }
}

// Called only after Notify has checked the other collider and its object, so their pointers hold.
// The Rigidbody's object is preferred while alive. Velocity is the other side's as seen from self:
// self at 3 and other at -1 along x give -4.
Collision CollisionFor(Engine& engine, const EventSide& self, const EventSide& other, const glm::vec3& point,
                       const glm::vec3& normal) {
    Collision c;
    c.collider = other.collider;
    c.gameObject = other.bodyObject && engine.IsAlive(other.bodyObjectId) ? other.bodyObject : other.object;
    c.relativeVelocity = other.velocity - self.velocity;
    c.point = point;
    c.normal = normal;
    return c;
}

} // namespace

// Trigger entries go out first, in the order they happened within the step, then contacts. Both
// sides of an event are told in turn, and a handler on the first may destroy what the second
// needs.
void PhysicsWorld::Impl::Deliver(const std::vector<detail::ContactEvent>& contacts,
                                 const std::vector<detail::TriggerEvent>& entries) {
    for (const detail::TriggerEvent& e : entries) {
        Notify(engine, e.trigger, e.other, [&](Component& c) { c.OnTriggerEnter(*e.other.collider); });
        Notify(engine, e.other, e.trigger, [&](Component& c) { c.OnTriggerEnter(*e.trigger.collider); });
    }
    for (const detail::ContactEvent& e : contacts) {
        // Each side is told the point on the other's surface, where it meets it.
        Notify(engine, e.a, e.b, [&](Component& c) {
            c.OnCollisionEnter(CollisionFor(engine, e.a, e.b, e.pointOnB, e.normalOnB));
        });
        // normalOnB points from b towards a, so it is negated here: each side gets a normal
        // pointing towards itself.
        Notify(engine, e.b, e.a, [&](Component& c) {
            c.OnCollisionEnter(CollisionFor(engine, e.b, e.a, e.pointOnA, -e.normalOnB));
        });
    }
}

} // namespace engine
