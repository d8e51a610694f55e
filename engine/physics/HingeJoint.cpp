#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Engine.h"

namespace engine {

// The spring is read every step, so a change applies from the next step on.
void HingeJoint::SetSpring(const JointSpring& s) {
    spring = s;
}

float HingeJoint::angle() const {
    if (!state_ || !state_->constraint) return 0.0f;
    state_->constraint->calculateTransforms();
    return glm::degrees(detail::HingeAngle(*state_->constraint));
}

void HingeJoint::OnEnable() {
    engine().System<PhysicsWorld>().impl_->Register(*this);
}

void HingeJoint::OnDisable() {
    if (state_ && state_->world) state_->world->Unregister(*this);
}

} // namespace engine
