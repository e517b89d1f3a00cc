#include "game/match/PlayerInfo.h"

#include "engine/core/ReferenceMap.h"

namespace game {

// A skin copy must name its own bones, not the template's.
void PlayerInfo::RemapReferences(engine::ReferenceMap& map) {
  map(fbxRoot);
  map(leftForceRigidbody);
  map(rightForceRigidbody);
}

}  // namespace game
