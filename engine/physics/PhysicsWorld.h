#pragma once
// The physics system: steps the Bullet world at the fixed step, syncs bodies with their nodes, and
// hands out trigger and collision callbacks after each step. Register it as a system and a service.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Cloth;
class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int LAYER_COUNT = 32;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One step of `dt` seconds (0.02 in the engine's loop), then the callbacks.
  void FixedStep(float dt) override;

  /// With `ignore`, colliders on layers a and b neither touch nor trigger each other.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  glm::vec3 GetGravity() const;
  void SetGravity(const glm::vec3& g);

  // Called by the components; game code has no need of these.
  void RegisterBody(Rigidbody& body);
  void UnregisterBody(Rigidbody& body);
  void RegisterCollider(Collider& collider);
  void UnregisterCollider(Collider& collider);
  void MarkColliderDirty(Collider& collider);
  Rigidbody* GetAttachedRigidbody(const Collider& collider) const;
  void RegisterJoint(Joint& joint);
  void UnregisterJoint(Joint& joint);
  void MarkJointDirty(Joint& joint);
  void RegisterCloth(Cloth& cloth);
  void UnregisterCloth(Cloth& cloth);
  void MarkClothDirty(Cloth& cloth, bool onlyColliders);
  /// Applies a body's settings (mass, drag, gravity, kinematic) to its Bullet body.
  void ApplyBodySettings(Rigidbody& body, bool kinematicChanged);
  /// Moves a body and its node at once.
  void TeleportBody(Rigidbody& body, const glm::vec3& worldPosition);

  class Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
