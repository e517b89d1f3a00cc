/*
 * Describes the collider as a sphere and marks its shape dirty on every radius set, changed or
 * not.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float value) {
  radius = value;
  MarkShapeDirty();
}

ColliderShape SphereCollider::GetShape() const {
  ColliderShape s;
  s.type = ColliderShape::Type::Sphere;
  s.center = GetCenter();
  s.radius = radius;
  return s;
}

}  // namespace engine
