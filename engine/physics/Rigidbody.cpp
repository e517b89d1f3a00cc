/*
 * Stores a body's settings and gives access to its live Bullet body. Settings are kept in fields
 * and applied through the simulation pointer, while velocities and forces go straight to the
 * Bullet body through state. Both pointers are null while unregistered: settings are then
 * remembered, but velocities and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

// Velocity lives in the Bullet body, not in a field, so the copy starts without any. Its
// simulation and state pointers stay null.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentT<Rigidbody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      maxAngularVelocity(other.maxAngularVelocity),
      constraints(other.constraints),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic) {}

Rigidbody::~Rigidbody() {
  if (simulation) simulation->UnregisterBody(*this);
}

void Rigidbody::SetMass(float value) {
  mass = value;
  if (simulation) simulation->ApplyBodySettings(*this, false);
}

void Rigidbody::SetDrag(float value) {
  drag = value;
  if (simulation) simulation->ApplyBodySettings(*this, false);
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = value;
  if (simulation) simulation->ApplyBodySettings(*this, false);
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  if (simulation) simulation->ApplyBodySettings(*this, false);
}

void Rigidbody::SetConstraints(int flags) {
  constraints = flags;
  if (simulation) simulation->ApplyBodySettings(*this, false);
}

void Rigidbody::SetKinematic(bool value) {
  // Returns early because the switch passes true to ApplyBodySettings, unlike the plain setters,
  // and should run only on a real change.
  if (isKinematic == value) return;
  isKinematic = value;
  if (simulation) simulation->ApplyBodySettings(*this, true);
}

glm::vec3 Rigidbody::GetVelocity() const {
  return state ? ToGlm(state->body->getLinearVelocity()) : glm::vec3(0);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  // Ignored without a Bullet body, and for a kinematic one, whose motion comes from its node. The
  // value is not kept for later, so set velocities after the body is enabled.
  if (!state || isKinematic) return;
  state->body->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so without this the new velocity would have no effect
  // until something else woke it.
  state->body->activate(true);
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
  return state ? ToGlm(state->body->getAngularVelocity()) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!state || isKinematic) return;
  state->body->setAngularVelocity(ToBt(w));
  state->body->activate(true);
}

glm::vec3 Rigidbody::GetWorldCenterOfMass() const {
  // Without a Bullet body there is no computed centre, so the node's origin stands in.
  if (!state) return GetNode().GetPosition();
  return ToGlm(state->body->getCenterOfMassPosition());
}

glm::vec3 Rigidbody::GetPosition() const { return GetNode().GetPosition(); }

void Rigidbody::SetPosition(const glm::vec3& worldPosition) {
  // A registered body is moved through the simulation so that the Bullet body goes along with the
  // node; otherwise moving the node is enough.
  if (simulation)
    simulation->TeleportBody(*this, worldPosition);
  else
    GetNode().SetPosition(worldPosition);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!state || isKinematic) return;
  btRigidBody& body = *state->body;
  // Bullet divides by mass, so the two modes that disregard mass multiply by it first. With mass
  // 2, a vector of 10 and a 0.02 s step, Force adds 0.1 to the speed, Acceleration 0.2, Impulse 5
  // and VelocityChange 10.
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * mass)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * mass)); break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!state || isKinematic) return;
  btRigidBody& body = *state->body;
  // Bullet takes the lever arm from the centre of mass.
  btVector3 arm = ToBt(worldPoint) - body.getCenterOfMassPosition();
  // Bullet adds the turning part as arm × force: an arm of (1, 0, 0) and a force of (0, 10, 0)
  // give a torque of (0, 0, 10) besides the push.
  switch (mode) {
    case ForceMode::Force: body.applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: body.applyForce(ToBt(force * mass), arm); break;
    case ForceMode::Impulse: body.applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * mass), arm); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!state || isKinematic) return;
  btRigidBody& body = *state->body;
  // applyTorque collects torque for the next step, while applyTorqueImpulse changes the spin at
  // once.
  switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: body.applyTorque(ToBt(torque * mass)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: body.applyTorqueImpulse(ToBt(torque * mass)); break;
  }
  body.activate(true);
}

void Rigidbody::WakeUp() {
  // Passing true wakes even a kinematic body, which Bullet's activate otherwise leaves alone.
  if (state) state->body->activate(true);
}

// An unregistered body counts as awake, as does one that Bullet has only marked as ready to sleep.
bool Rigidbody::IsSleeping() const { return state && state->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::OnEnable() {
  if (PhysicsSimulation* s = PhysicsSimulation::Find()) s->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
  if (simulation) simulation->UnregisterBody(*this);
}

}  // namespace engine
