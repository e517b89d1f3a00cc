#include "game/match/Glove.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/match/MatchReplay.h"

namespace game {

void Glove::Update() {
  if (!MatchReplay::IsDriving()) Turn(engine::Engine::Get().GetTime().GetDeltaTime());
}

void Glove::Turn(float dt) {
  const float angle = glm::radians(DEGREES_PER_SECOND * dt);
  engine::Node& node = GetNode();
  // Post-multiplied: the turn is about the node's own z, whatever its parent's orientation.
  node.SetLocalRotation(node.GetLocalRotation() * glm::angleAxis(angle, glm::vec3(0, 0, 1)));
}

}  // namespace game
