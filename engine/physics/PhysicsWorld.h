#pragma once
// The physics system: steps the Bullet world at the fixed step, syncs bodies with their nodes, and
// hands out trigger and collision callbacks after each step. Register it as a system and a service;
// the physics components find it there. The frame loop's steps can be held for a while or paused
// (a driver then steps the world itself), and the world's state can be taken and put back.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSnapshot.h"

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

  /// The frame loop's step of `dt` seconds (0.02), then the callbacks; nothing while paused or held.
  void FixedStep(float dt) override;

  /// The next `steps` steps of the frame loop simulate nothing: the world stands still for that many
  /// fixed steps of game time. A hold already running is lengthened, never shortened.
  void HoldSteps(int steps);
  /// Steps of the frame loop the running hold still skips.
  int GetHeldSteps() const;
  /// While paused the frame loop's steps simulate nothing; StepNow still steps.
  void SetPaused(bool paused);
  bool IsPaused() const;
  /// One fixed step now, whatever the pause and the hold say: for a driver that runs the world itself.
  /// Refused (with a log line) from inside a step's callbacks.
  void StepNow();
  /// Fixed steps simulated so far; a restore puts back the count of its snapshot.
  uint64_t GetStepCount() const;

  /// The world's state now. Bullet's contact caches are dropped and the world is rebuilt from its parts
  /// in registration order, so the world goes on from here exactly as one restored from the snapshot
  /// will. Empty (with a log line) from inside a step's callbacks.
  PhysicsSnapshot Capture();
  /// Puts every part the snapshot knows and that is still registered back as it was (motion, node
  /// poses, kinematic and trigger switches, pairs in contact, cloth) and rebuilds the world; parts
  /// registered since then keep their nodes' poses. False for an empty snapshot or inside a step.
  bool Restore(const PhysicsSnapshot& snapshot);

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
