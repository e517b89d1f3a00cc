#pragma once
// A sphere collider: a center and a radius, scaled by the largest axis of its node's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentT<SphereCollider, Collider> {
 public:
  /// Radius in the node's local units.
  float GetRadius() const { return radius; }
  void SetRadius(float value);
  /// A sphere of this radius at the centre.
  ColliderShape GetShape() const override;

 private:
  float radius = 0.5f;
};

}  // namespace engine
