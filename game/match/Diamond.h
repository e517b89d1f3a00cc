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

  /// Takes the root's full size, shrinks it to nothing and starts the grow-in.
  void Awake() override;
  /// The idle animation: spin and pulse.
  void Update() override;
  /// A character's collider picks the diamond up.
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Coroutine GrowIn();
  engine::Node* GetRoot() const;
};

}  // namespace game
