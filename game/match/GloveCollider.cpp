#include "game/match/GloveCollider.h"

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/Player.h"

namespace game {

void GloveCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider) return;
  engine::Node& touched = collision.collider->GetNode();
  if (touched.GetLayer() != BODY_LAYER && touched.GetLayer() != LIMB_LAYER) return;
  // The skin is a child of the character's own node, so the nearest Player above is its owner.
  Player* player = touched.GetComponentInParent<Player>();
  if (!player) return;
  player->GloveHit();
  engine::Node* root = player->GetFbxRoot();
  engine::Rigidbody* body = root ? root->GetComponent<engine::Rigidbody>() : nullptr;
  if (!body) return;
  // A resting contact has no direction to knock along; normalising it would give NaNs.
  const glm::vec3 v = collision.relativeVelocity;
  if (glm::dot(v, v) < 1e-8f) return;
  body->AddForceAtPosition(-KNOCKBACK_IMPULSE * glm::normalize(v), root->GetPosition(),
                           engine::ForceMode::Impulse);
}

}  // namespace game
