/*
 * Passes rim hits on to HoopController::PlayerCollided, whatever the other body is.
 */
#include "game/match/HoopRingCollider.h"

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/physics/Collision.h"
#include "game/match/HoopController.h"

namespace game {

void HoopRingCollider::OnCollisionEnter(const engine::Collision&) {
  // Without a controller above, the reference stays unset and the next hit searches again.
  if (!hoopController) hoopController.Set(GetNode().GetComponentInParent<HoopController>());
  if (HoopController* hoop = hoopController.Get()) hoop->PlayerCollided();
}

void HoopRingCollider::RemapReferences(engine::ReferenceMap& map) { map(hoopController); }

}  // namespace game
