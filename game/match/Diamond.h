#pragma once
// One arena diamond: grows in with an elastic pop, spins and pulses its glows, and is picked up by the
// first character collider that enters its trigger volume.
//
// Sits on a child of the diamond's root, beside the gem "diamond" and the glows "Shine1" and "Shine2".

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace game {

class Diamond : public engine::ComponentT<Diamond> {
 public:
  /// Degrees per second of the gem's spin and the glows' turn.
  static constexpr float SPIN_SPEED = 90;

  /// Scale factor of the root now; 0 when made.
  float currentScale = 0;
  /// The root's full scale: its local x scale as made.
  float initialScale = 1;
  /// Picked up; later touches are ignored.
  bool collected = false;
  /// Progress of the grow-in: it settles at full size the frame after this passes 1.
  float growTime = 0;
  bool growing = true;

  /// Takes the root's full size, shrinks it to nothing and starts the grow-in with this frame's time.
  void Awake() override;
  /// One frame of the idle animation and the grow-in, unless the instant replay drives the arena (it
  /// calls Advance itself).
  void Update() override;
  /// `dt` seconds of spin, pulse and grow-in.
  void Advance(float dt);
  /// A character's collider picks the diamond up.
  void OnTriggerEnter(engine::Collider& other) override;

  /// The diamond's root: the grow-in scales it, the gem and the glows under it spin.
  engine::Node* GetRoot() const;
};

}  // namespace game
