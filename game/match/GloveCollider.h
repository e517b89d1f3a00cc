#pragma once
// The punching face of a glove: a character collider that starts touching it is stunned and knocked
// back.

#include "engine/core/Component.h"

namespace game {

class GloveCollider : public engine::ComponentT<GloveCollider> {
 public:
  /// Impulse on the hit character's root bone, along the reverse of the contact's relative velocity.
  static constexpr float KNOCKBACK_IMPULSE = 330.0f;
  /// The character collider layers a glove reacts to.
  static constexpr int BODY_LAYER = 8;
  static constexpr int LIMB_LAYER = 12;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
