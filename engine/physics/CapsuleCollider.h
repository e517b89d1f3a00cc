#pragma once
// A capsule collider: a center, a radius, a full length (caps included) and the axis it lies along.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
 public:
  /// Radius of the caps and the body, in the node's local units.
  float GetRadius() const { return radius; }
  void SetRadius(float value);
  /// Full length, caps included; a height below twice the radius gives a sphere.
  float GetHeight() const { return height; }
  void SetHeight(float value);
  /// 0 = x, 1 = y, 2 = z of the node.
  int GetDirection() const { return direction; }
  void SetDirection(int axis);
  /// A capsule of these sizes at the centre.
  ColliderShape GetShape() const override;

 private:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace engine
