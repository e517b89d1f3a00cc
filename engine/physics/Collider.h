#pragma once
// Base of the collision shapes: solid or trigger, a surface material, and the body it belongs to.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class Rigidbody;
class PhysicsSimulation;
struct ColliderState;

class Collider : public Component {
 public:
  /// A solid collider with the default material, centred on its node.
  Collider() = default;
  /// Copies settings only; the copy registers with the world when it is enabled.
  Collider(const Collider& other);
  /// Leaves the world if still registered.
  ~Collider() override;

  /// A trigger reports overlaps and pushes nothing. Can change at run time.
  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool value);
  /// Friction and bounciness of the surface.
  const PhysicsMaterial& GetMaterial() const { return material; }
  void SetMaterial(const PhysicsMaterial& value);
  /// Offset of the shape from the node, in the node's local (scaled) units.
  const glm::vec3& GetCenter() const { return center; }
  void SetCenter(const glm::vec3& value);
  /// The enabled body on this node or the nearest ancestor; null for a static collider.
  Rigidbody* GetAttachedRigidbody() const;

  /// The shape as authored, node scale not applied.
  virtual ColliderShape GetShape() const = 0;

  /// Enters the running engine's world.
  void OnEnable() override;
  /// Leaves the world; the triggers it was in get their exits.
  void OnDisable() override;

 protected:
  /// Rebuilds the physics shape before the next step.
  void MarkShapeDirty();

 private:
  friend class PhysicsSimulation;
  PhysicsSimulation* simulation = nullptr;
  ColliderState* state = nullptr;  // owned by the world while registered
  PhysicsMaterial material;
  glm::vec3 center{0, 0, 0};
  bool isTrigger = false;
};

}  // namespace engine
