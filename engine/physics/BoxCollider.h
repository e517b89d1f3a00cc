#pragma once
// A box collider: a center and full edge lengths, scaled by its node.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  /// Full edge lengths in the node's local units.
  const glm::vec3& GetSize() const { return size; }
  void SetSize(const glm::vec3& value);
  /// A box of this size at the centre.
  ColliderShape GetShape() const override;

 private:
  glm::vec3 size{1, 1, 1};
};

}  // namespace engine
