/*
 * Routes motion to the Bullet body while one exists and otherwise stages velocities in a shared
 * BodyState. Forces and accelerations add up in that state in either case, while impulses and
 * velocity changes act at once through the velocity setters or the body. Vectors pass a finiteness
 * check before they reach either place. Enabling registers the component with the PhysicsWorld
 * system, and disabling unregisters it from the world noted in the state.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// A NaN or infinite push would poison the whole Bullet world; refuse it where it enters.
bool Accept(const glm::vec3& v, const Rigidbody& rb, const char* what) {
    if (detail::IsFinite(v)) return true;
    Log::Warning(std::string(what) + " on '" + rb.name() + "' ignored: not a number");
    return false;
}

} // namespace

// The state exists from the start so that a velocity or force given before the body is enabled (inside a
// build, say) is kept for it.
Rigidbody::Rigidbody() : state_(std::make_shared<detail::BodyState>()) {
    state_->rigidbody = this;
}

Rigidbody::~Rigidbody() = default;

glm::vec3 Rigidbody::velocity() const {
    if (state_->body) return detail::ToGlm(state_->body->getLinearVelocity());
    return state_->stagedVelocity;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (state_->body) return detail::ToGlm(state_->body->getAngularVelocity());
    return state_->stagedAngular;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!Accept(v, *this, "Velocity")) return;
    if (state_->body)
        state_->body->setLinearVelocity(detail::ToBt(v));
    else
        state_->stagedVelocity = v;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!Accept(w, *this, "Angular velocity")) return;
    if (state_->body)
        state_->body->setAngularVelocity(detail::ToBt(w));
    else
        state_->stagedAngular = w;
}

void Rigidbody::SetMass(float m) {
    // The finiteness test is needed beside the comparison, because NaN <= 0 is false and would
    // pass.
    if (!std::isfinite(m) || m <= 0) {
        Log::Warning("Mass of '" + name() + "' not changed: " + std::to_string(m) +
                     " is not a positive number");
        return;
    }
    mass = m;
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    // Accept runs first, so a bad vector is logged even on a kinematic body, which ignores good
    // ones silently.
    if (!Accept(f, *this, "Force") || isKinematic) return;
    detail::BodyState& s = *state_;
    switch (mode) {
    case ForceMode::Force:
        s.force += f;
        break;
    case ForceMode::Acceleration:
        s.acceleration += f;
        break;
    case ForceMode::Impulse:
        // An impulse of 10 on a mass of 2 adds 5 to the velocity. If mass is zero, negative or not
        // finite, validMass divides instead. SetVelocity checks the sum again, so one that
        // overflows to infinity leaves the old velocity.
        SetVelocity(velocity() + f / (std::isfinite(mass) && mass > 0 ? mass : s.validMass));
        break;
    case ForceMode::VelocityChange:
        SetVelocity(velocity() + f);
        break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!Accept(t, *this, "Torque") || isKinematic) return;
    detail::BodyState& s = *state_;
    switch (mode) {
    case ForceMode::Force:
        s.torque += t;
        break;
    case ForceMode::Acceleration:
        s.angularAcceleration += t;
        break;
    case ForceMode::Impulse:
        if (s.body)
            s.body->applyTorqueImpulse(detail::ToBt(t));
        else
            s.stagedTorqueImpulse += t; // the inertia is known once the body is built
        break;
    case ForceMode::VelocityChange:
        SetAngularVelocity(angularVelocity() + t);
        break;
    }
}

void Rigidbody::OnEnable() {
    engine().System<PhysicsWorld>().impl_->Register(*this);
}

void Rigidbody::OnDisable() {
    // Without a world in the state there is nothing to leave, so the call does nothing.
    if (state_->world) state_->world->Unregister(*this);
}

} // namespace engine
