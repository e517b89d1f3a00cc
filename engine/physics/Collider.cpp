#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider(const Collider& other)
    : Component(other), material(other.material), center(other.center), isTrigger(other.isTrigger) {}

Collider::~Collider() {
  // A collider torn down without OnDisable (engine shutdown) must not leave a dangling entry.
  if (world) world->UnregisterCollider(*this);
}

void Collider::SetTrigger(bool value) {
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
  return world ? world->GetAttachedRigidbody(*this) : nullptr;
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = Engine::Get().GetService<PhysicsWorld>()) w->RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (world) world->UnregisterCollider(*this);
}

void Collider::MarkShapeDirty() {
  if (world) world->MarkColliderDirty(*this);
}

}  // namespace engine
