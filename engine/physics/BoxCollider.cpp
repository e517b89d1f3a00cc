/*
 * Stores the box's size, marks the shape dirty on each change and describes it through GetShape.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& value) {
  size = value;
  MarkShapeDirty();
}

ColliderShape BoxCollider::GetShape() const {
  ColliderShape s;
  s.type = ColliderShape::Type::Box;
  s.center = GetCenter();
  s.size = size;
  return s;
}

}  // namespace engine
