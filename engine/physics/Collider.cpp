/*
 * Keeps the settings shared by the collision shapes and reports changes to the simulation. The
 * back pointer is set only while the collider is registered, so edits made earlier just change the
 * fields.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

// The simulation and state pointers are left null, so the copy cannot unregister or alter the
// source's entry.
Collider::Collider(const Collider& other)
    : Component(other), material(other.material), center(other.center), isTrigger(other.isTrigger) {}

Collider::~Collider() {
  // A collider torn down without OnDisable (engine shutdown) must not leave a dangling entry.
  if (simulation) simulation->UnregisterCollider(*this);
}

void Collider::SetTrigger(bool value) {
  // Setting the same value again returns early and avoids a needless shape rebuild.
  if (isTrigger == value) return;
  isTrigger = value;
  MarkShapeDirty();
}

void Collider::SetMaterial(const PhysicsMaterial& value) {
  material = value;
  MarkShapeDirty();
}

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  MarkShapeDirty();
}

Rigidbody* Collider::GetAttachedRigidbody() const {
  // Null also while this collider is unregistered, even if an ancestor has a body.
  return simulation ? simulation->GetAttachedRigidbody(*this) : nullptr;
}

void Collider::OnEnable() {
  if (PhysicsSimulation* s = PhysicsSimulation::Find()) s->RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (simulation) simulation->UnregisterCollider(*this);
}

void Collider::MarkShapeDirty() {
  if (simulation) simulation->MarkColliderDirty(*this);
}

}  // namespace engine
