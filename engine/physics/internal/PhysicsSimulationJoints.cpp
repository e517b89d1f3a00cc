// Joint constraints: made in the first step in which both bodies are in the world, in the frames the
// nodes had then, and remade (keeping that rest pose) when a joint or a body's centre of mass changes.

#include "engine/core/Node.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/JointFrame.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

void PhysicsSimulation::Disconnect(JointEntry& e) {
  if (!e.state) return;
  bullet->world.removeConstraint(e.state->constraint.get());
  e.state.reset();
  e.joint->state = nullptr;
}

void PhysicsSimulation::ConnectJoints() {
  for (auto& e : joints) {
    if (e.dirty) {
      Disconnect(e);
      e.dirty = false;
    }
    if (e.state) continue;
    Joint& j = *e.joint;
    Rigidbody* selfRb = j.GetNode().GetComponent<Rigidbody>();
    if (!selfRb || !selfRb->state || !selfRb->state->inWorld) continue;
    Rigidbody* otherRb = j.GetConnectedBody();
    BodyState* other = nullptr;
    if (otherRb) {
      if (!otherRb->state || !otherRb->state->inWorld) continue;  // made once both bodies exist
      other = otherRb->state;
    }
    BodyState* self = selfRb->state;
    JointFrame f;
    f.self = self->body.get();
    f.connected = other ? other->body.get() : nullptr;
    // From the nodes, not the Bullet bodies: a kinematic body's transform lags its node until the
    // next step, and a teleported one may be ahead of its neighbours.
    const btTransform selfNode = NodePose(*self);
    if (other) {
      if (!e.hasRest || e.restConnectedId != other->id) {
        e.rest = NodePose(*other).inverse() * selfNode;
        e.restConnectedId = other->id;
        e.hasRest = true;
      }
      f.connectedWorld =
          selfNode * e.rest.inverse() * btTransform(btQuaternion::getIdentity(), ToBt(other->centerOfMass));
    }
    f.selfWorld = selfNode * btTransform(btQuaternion::getIdentity(), ToBt(self->centerOfMass));
    f.pivot = ToBt(j.GetAnchor() * AbsScale(j.GetNode()) - self->centerOfMass);
    glm::vec3 axis = j.GetAxis();
    f.axis = glm::length(axis) > 1e-6f ? ToBt(glm::normalize(axis)) : btVector3(1, 0, 0);
    auto state = j.Build(f);
    if (!state || !state->constraint) continue;
    state->self = self;
    state->connected = other;
    // Bones tied by a joint do not collide with each other.
    bullet->world.addConstraint(state->constraint.get(), true);
    e.state = std::move(state);
    j.state = e.state.get();
  }
}

}  // namespace engine
