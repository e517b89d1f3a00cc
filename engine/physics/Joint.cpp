/*
 * Stores what the joints have in common and registers them with the simulation, while derived
 * classes supply Build. Setters store first and then mark the joint dirty, so a rebuild reads the
 * new values.
 */
#include "engine/physics/Joint.h"

#include "engine/core/ReferenceMap.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

// connectedBody still refers to the source's body until RemapReferences redirects it.
Joint::Joint(const Joint& other)
    : Component(other), connectedBody(other.connectedBody), anchor(other.anchor), axis(other.axis) {}

Joint::~Joint() {
  if (simulation) simulation->UnregisterJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody = body;
  MarkDirty();
}

void Joint::SetAnchor(const glm::vec3& value) {
  anchor = value;
  MarkDirty();
}

void Joint::SetAxis(const glm::vec3& value) {
  axis = value;
  MarkDirty();
}

// Being registered is not enough: state stays null until the constraint has been made.
bool Joint::IsConnected() const { return state != nullptr; }

void Joint::OnEnable() {
  if (PhysicsSimulation* s = PhysicsSimulation::Find()) s->RegisterJoint(*this);
}

void Joint::OnDisable() {
  if (simulation) simulation->UnregisterJoint(*this);
}

void Joint::RemapReferences(ReferenceMap& map) { map(connectedBody); }

void Joint::MarkDirty() {
  if (simulation) simulation->MarkJointDirty(*this);
}

}  // namespace engine
