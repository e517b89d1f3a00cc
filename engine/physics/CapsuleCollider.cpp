/*
 * Stores the capsule's dimensions and axis, marks the shape dirty on each change and describes it
 * through GetShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  // An axis out of range goes to the nearest end: 5 becomes 2 (z).
  direction = std::clamp(axis, 0, 2);
  MarkShapeDirty();
}

ColliderShape CapsuleCollider::GetShape() const {
  ColliderShape s;
  s.type = ColliderShape::Type::Capsule;
  s.center = GetCenter();
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace engine
