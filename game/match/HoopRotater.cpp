/*
 * Turns its node a little each frame, scaled by frame time.
 */
#include "game/match/HoopRotater.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace game {

void HoopRotater::Update() {
  engine::Node& node = GetNode();
  const float degrees = rotationSpeed * engine::Engine::Get().GetTime().GetDeltaTime();
  // Post-multiplied to turn about the node's own y: 50 degrees per second for 0.02 s gives 1
  // degree.
  node.SetLocalRotation(node.GetLocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace game
