#pragma once
// The physics system: steps the Bullet world at the fixed step, syncs bodies with their nodes, and
// hands out trigger and collision callbacks after each step. Register it as a system and a service;
// the physics components find it there.

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class PhysicsSimulation;

class PhysicsWorld : public EngineSystem {
 public:
  /// Layers are 0 .. LAYER_COUNT - 1, as a node's layer.
  static constexpr int LAYER_COUNT = 32;

  /// An empty world with gravity -9.81 on y, every layer touching every layer.
  PhysicsWorld();
  /// Leaves the engine's systems and services; components still registered are cut loose.
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One step of `dt` seconds (0.02 in the engine's loop), then the callbacks.
  void FixedStep(float dt) override;

  /// With `ignore`, colliders on layers a and b neither touch nor trigger each other.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// True when layers a and b are kept apart; false for layers out of range.
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// Acceleration of every body that uses gravity, in units per second squared.
  glm::vec3 GetGravity() const;
  void SetGravity(const glm::vec3& g);

 private:
  friend class PhysicsSimulation;
  std::unique_ptr<PhysicsSimulation> simulation;
};

}  // namespace engine
